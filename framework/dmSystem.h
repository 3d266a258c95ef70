#pragma once

#include <QObject>

class TdmDataBase;

// The system module, made right after the session module. For now it carries the two settings
// of the live sessions from the settings file into the session module; the providers of the
// client datasets come with them.
class TdmSystem : public QObject {
    Q_OBJECT

public:
    explicit TdmSystem(TdmDataBase& dataBase, QObject* parent = nullptr);

    // Reads [PROGRAM] REFRESHTIME (seconds, default 60) and MAXCZASUODSWIEZANIA (minutes,
    // default 3) of the application object's settings file into the session module.
    void DataModuleCreate();

private:
    TdmDataBase& m_dataBase;
};
