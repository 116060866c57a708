#pragma once
// The languages the game's texts come in; the translation table's columns and the selectors' texts
// are indexed by it.

enum class Language { English = 0, Arabic = 1, Hindi = 2 };
