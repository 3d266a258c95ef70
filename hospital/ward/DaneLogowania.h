#pragma once

#include <QObject>
#include <QString>

// The credentials a caller hands to the login-data dialog in its mode 0 and reads back after OK.
class TDaneLogowania : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    QString PUsr;
    QString PHsl;
    QString PCaption;
};
