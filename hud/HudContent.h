#pragma once
// The in-run interface's types as content knows them. The app and the tests that load such content
// call this once, after the widget types' (RegisterUiContent) and combat's registrations, whose
// interface types these classes take their fields from.

namespace engine {
class TypeRegistry;
}

void RegisterHudContent(engine::TypeRegistry& registry);
