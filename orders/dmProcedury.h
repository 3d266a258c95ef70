#pragma once

#include <QObject>

class TKvnClientDataSet;
class TKvnOpenDataObject;

// The procedures catalogue (PROCEDURY) as the procedures look-up lists it.
class TdmProcedury : public QObject {
    Q_OBJECT

public:
    explicit TdmProcedury(QObject* owner = nullptr);
    ~TdmProcedury() override;

    TKvnClientDataSet* WykazProcedur() const { return m_wykaz; }

    // The procedures whose ICD-9 code, symbol or NFZ code begins with the named values "MKPM",
    // "Symbol", "KodBadaniaNFZ", whose name contains "Nazwa", of the type "Typ", active ("Aktywna"
    // T) or inactive (N); by ICD-9 code, symbol or name, whichever was asked for first.
    void WykazProcedurOtworz(TKvnOpenDataObject& AOpenDataObject);

private:
    TKvnClientDataSet* m_wykaz = nullptr;
};
