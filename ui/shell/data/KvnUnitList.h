#pragma once

#include <QList>
#include <QString>

class TdmDataBase;

// The organisational units (Zaklady) of a group that a user may use: active ones served by a
// module, by name. Every such unit for SYSDBA or without a tab; otherwise those the user's rights
// of the tab point at: with a rights list (names separated by ";"), any of those rights not set
// to N or NOT; without one, the visits right (WIZYTY) at SEEK, EDIT or NEW.
class TKvnUnitList {
public:
    struct Unit {
        int key = 0;
        QString name;
    };
    struct Request {
        QString group;
        QString tab;
        QString rights;
        int userKey = 0;
        bool sysdba = false;
    };

    static QList<Unit> Read(TdmDataBase& dataBase, const Request& request);
};
