#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class KvnDataSource;
class TKvnClientDataSet;
class TKvnDataSetProvider;
class TKvnMemoFileDataSet;
class TKvnMemoRecordDataSet;
class TKvnParamList;

// The import schemas (SCHEMATYIMPORTU) of one kind of import, and the current schema's mapping
// and settings: the SCHEMAT text holds section POLACZENIA (TARGET=SOURCE a line, read through
// PolaczeniaSchematu) and sections OGOLNE and SCHEMAT (the settings, through DaneSchematu).
class TdmImport : public QObject {
    Q_OBJECT

public:
    explicit TdmImport(QObject* owner = nullptr);
    ~TdmImport() override;

    TKvnClientDataSet* SchematyImportu() const { return m_schematy; }
    TKvnMemoFileDataSet* PolaczeniaSchematu() const { return m_polaczenia; }
    TKvnMemoRecordDataSet* DaneSchematu() const { return m_dane; }
    KvnDataSource* srcSchematyImportu() const { return m_srcSchematy; }

    const QString& Typ() const { return m_typ; }
    const QString& Rodzaj() const { return m_rodzaj; }

    // The schemas of the type (and, when given, of the kind) by name.
    void SchematyImportuOtworz(const QString& ATyp, const QString& ARodzaj);
    // A new schema of the type and kind opened, with its key.
    void SchematyImportuAppend();
    // Posts the row and applies it: "Brak nazwy schematu" keeps it in edit.
    void SchematyImportuZapisz();
    void SchematyImportuAnuluj();
    void SchematyImportuUsun();

    // A schema row is current.
    bool JestSchemat() const;
    int Klucz() const;
    // The current schema's text as parameters (empty without a schema).
    TKvnParamList Schemat() const;
    // The source mapped to the target (empty without a schema or mapping).
    QString PoleZrodlowe(const QString& APoleDocelowe) const;
    // A setting of the current schema: FORMATDATY, USUWANIEPOODCZYCIE, SYMBOLFAKTURY, ...
    QString Ustawienie(const QString& ASekcja, const QString& AKlucz) const;
    // Writes the connections, one line per target (sources kept by target name), into the row
    // being edited.
    void ZapiszPolaczenia(const QStringList& ACele, bool AZachowajZrodla);

    // The structure lines of DaneSchematu.
    static const QStringList& StrukturaDanych();

private:
    TKvnClientDataSet* m_schematy = nullptr;
    TKvnDataSetProvider* m_provider = nullptr;
    KvnDataSource* m_srcSchematy = nullptr;
    TKvnMemoFileDataSet* m_polaczenia = nullptr;
    TKvnMemoRecordDataSet* m_dane = nullptr;
    QString m_typ;
    QString m_rodzaj;
};
