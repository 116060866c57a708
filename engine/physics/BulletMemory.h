#pragma once
// Bullet's own allocations (broadphase entries, collision algorithms, contact caches) go to the
// engine's block shelves, so that the Bullet objects of pooled bodies going in and out of the world
// allocate nothing once the pools have settled.

namespace engine::detail {

// Sends Bullet's aligned allocator to the shelves. Called before main, ahead of any Bullet
// allocation, so that nothing Bullet frees came from its default allocator; true once done.
bool RouteBulletMemory();

}  // namespace engine::detail
