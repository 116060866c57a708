#pragma once
// What a class needs to declare its Describe (engine/content/TypeRegistry.h tells how to write one):
//
//     static void Describe(engine::TypeBuilder<NewCarClass>& type);

namespace engine {

template <class T>
class TypeBuilder;

}  // namespace engine
