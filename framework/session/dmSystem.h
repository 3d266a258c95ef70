#pragma once

#include <QObject>
#include <memory>

class TdmDataBase;
class TKvnDataSetProvider;

// The system module, made right after the session module: it carries the two settings of the
// live sessions from the settings file into the session module and hands out the providers
// through which every client dataset of the data modules is fed.
class TdmSystem : public QObject {
    Q_OBJECT

public:
    explicit TdmSystem(TdmDataBase& dataBase, QObject* parent = nullptr);

    // Reads [PROGRAM] REFRESHTIME (seconds, default 60) and MAXCZASUODSWIEZANIA (minutes,
    // default 3) of the application object's settings file into the session module.
    void DataModuleCreate();

    // A provider over a new query of the main connection (the documents connection with
    // ADokumenty), owned by this module until FreeProvider.
    TKvnDataSetProvider* NewProvider(bool ADokumenty = false);
    // The same, owned by the caller.
    std::unique_ptr<TKvnDataSetProvider> NewOwnProvider(bool ADokumenty = false);
    // Frees the provider with its query and clears the variable; an empty one does nothing.
    static void FreeProvider(TKvnDataSetProvider*& provider);

private:
    TdmDataBase& m_dataBase;
};
