#pragma once

#include <QString>

// The user's search text as an upper-case LIKE pattern (ESCAPE '\') that finds it anywhere: "%"
// stands for any text as the search hints say, every other character for itself.
QString WzorZawieraLike(const QString& text);
