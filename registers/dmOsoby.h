#pragma once

#include <QObject>
#include <QPointer>

class KvnField;
class TKvnClientDataSet;
class TKvnDataSetProvider;

// The persons module: one row of Osoby in its dataset Osoby. Setting KluczOsoby opens that
// person's row; the key 0 draws a new key and appends a new row.
class TdmOsoby : public QObject {
    Q_OBJECT

public:
    // Needs the global session module.
    explicit TdmOsoby(QObject* owner = nullptr);
    ~TdmOsoby() override;

    TKvnClientDataSet* Osoby() const { return m_osoby; }

    int KluczOsoby() const { return m_kluczOsoby; }
    void SetKluczOsoby(int key);

    KvnField& OsobyIMIE() const;
    KvnField& OsobyNAZWISKO() const;
    KvnField& OsobyDRUGIEIMIE() const;
    // The password record: only ever a salted hash (KvnPasswordHash), never the password.
    KvnField& OsobyHASLO() const;
    KvnField& OsobyOSTATNIAZMHASLA() const;

    // On while a password change is saved.
    bool ZmianaHasla = false;

    // Posts the row when it is being edited or inserted and applies every pending change of
    // the dataset to the database; with nothing to save it does nothing. Database errors pass
    // to the caller.
    void OsobyZapisz();

private:
    TKvnClientDataSet* m_osoby = nullptr;
    TKvnDataSetProvider* m_provider = nullptr;
    int m_kluczOsoby = 0;
};
