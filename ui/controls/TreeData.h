#pragma once

#include <QString>

// What every node of a dictionary tree knows of its dictionary line. The tree owns these.
struct TTreeData {
    // The line's index among the dictionary's non-empty lines, from 0.
    int Number = 0;
    QString Ident;
    // The rest of the line after the name and its semicolon.
    QString Data;
};
