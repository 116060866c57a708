#pragma once
// What lower code asks of an enemy car (enemies/BaseEnemyClass.h): that a car is one. The enemy base
// derives from it beside the car base, so that a player car that rams another can tell an enemy from
// a versus opponent by looking for it on the other car's object; the hit itself goes through the car
// base's ChangeHealth.

class IBaseEnemyClass {
public:
    virtual ~IBaseEnemyClass() = default;

protected:
    IBaseEnemyClass() = default;
    IBaseEnemyClass(const IBaseEnemyClass&) = default;
    IBaseEnemyClass& operator=(const IBaseEnemyClass&) = default;
};
