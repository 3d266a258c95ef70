#pragma once

#include <QStringView>

// Two names equal without regard to case, as the field look-ups compare them: letters of ASCII
// names are compared directly, the rest as Qt compares without regard to case.
bool KvnSameName(QStringView a, QStringView b);
