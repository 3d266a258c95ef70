#pragma once

#include "reports/tmpKvnWorkForm.h"

#include <QColor>
#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTime>

class KvnDataSet;
class KvnDataSource;
class KvnField;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TKvnAction;
class TKvnComboNavigator;
class TKvnDBGrid;
class TKvnTabelaPliku;
class TKvnTextDataSet;
class TdmImport;

// The template of the imports: the user picks an input file (DBF, XLS, CSV, KMS, or a type the
// import reads itself), sees it as a table, keeps named schemas mapping each target of the
// import (the lines of the parameter section named by the schema's type, or type.kind) to a
// column of the file or to a constant, and the import reads the mapped values record by record
// through InputValue. The file is only read: nothing is written into it, and it is never deleted
// (the schema's "Usuwaj plik po odczycie" is kept as stored).
class TkvnImportForm : public TkvnWorkForm {
    Q_OBJECT

public:
    explicit TkvnImportForm(QWidget* parent = nullptr);
    ~TkvnImportForm() override;

    void KvnTestForm() override;

    TdmImport* dmImport() const { return FdmImport; }
    const QString& TypSchematu() const { return FTypSchematu; }
    const QString& RodzajSchematu() const { return FRodzajSchematu; }
    const QString& NaglowekSchematu() const { return FNaglowekSchematu; }
    KvnDataSet* PlikImportu() const { return FPlikImportu; }
    QStringList PlikiTekstowe;
    QStringList PlikiProste;
    const QString& InputFileName() const { return FInputFileName; }
    const QString& InputType() const { return FInputType; }
    bool InputDataOpened() const { return FInputDataOpened; }
    bool StructureOK() const { return FStructureOK; }
    bool SchemaOk() const { return FSchemaOk; }
    int Zapisano() const { return FZapisano; }
    int SkokZapisano = 10;
    QString TekstZapisano = QStringLiteral("Zapisano");
    bool PrawaDoSchematu() const { return FPrawaDoSchematu; }
    // The file dialog's filter (Qt's form) and its default extension.
    QString FiltrPlikow = QStringLiteral("Pliki DBF (*.dbf *.DBF);;Wszystkie pliki (*)");
    QString DomyslneRozszerzenie = QStringLiteral("dbf");

    // Creates the schema module (at the first call) and opens the schemas of the type and kind.
    void OtworzSchematy(const QString& ATyp, const QString& ARodzaj);
    bool JestSchemat() const;
    QString NazwaBiezacegoSchematu() const;
    // The targets of the current schema header's section, without the empty lines.
    QStringList PolaDocelowe() const;
    QString PoleZrodlowe(const QString& APoleDocelowe) const;
    bool JestPoleZrodlowe(const QString& APoleDocelowe) const;
    bool IsInputField(const QString& AName, bool AConvert) const;
    bool IsInputField(int ANr) const;
    KvnField* InputField(const QString& AName, bool AConvert) const;
    KvnField* InputField(int ANr) const;
    // The mapped value of the target: the input column's text, a constant the mapping writes (its
    // double quotes taken off), or empty for a target left unmapped; trimmed.
    QString InputValue(const QString& AName, bool AConvert = true) const;
    int InputInteger(const QString& AName, bool AConvert = true) const;
    double InputFloat(const QString& AName, bool AConvert = true) const;
    QDate InputDate(const QString& AName, bool AConvert = true) const;
    QTime InputTime(const QString& AName, bool AConvert = true) const;
    // The schema's date format: 0 default, 1 year first, 2 day first.
    int FormatDaty() const;
    // Stores the text into the field by the field's type.
    void DoPola(KvnField& AField, const QString& AValue) const;
    void PrzepiszWgSchematu(KvnDataSet& ds, const QString& APrefix = {}, const QString& APola = {},
                            bool ATylkoDlaPrefiksu = false) const;
    void UtworzSchemat(const KvnDataSet& ds, const QString& ATyp, const QString& ARodzaj = {},
                       const QString& AWykluczenie = {}, const QString& ADodatkowo = {},
                       bool ADopisanie = false, bool ASort = false, const QString& APrefix = {});
    void PlusOdczytano() { PlusLicznik(); }
    void PlusZapisano();

    // The steps of choosing a file, without the dialog.
    void WybierzPlik(const QString& APath);
    void CloseInput();
    // The CSV delimiter box, the sheet box, the header switch and the filter as the user sets them.
    void UstawSeparator(QChar ADelimiter);
    void UstawArkusz(const QString& ASheet);
    void UstawNaglowek(bool AHeader);
    // Ticks or clears "Filtrowanie"; a condition the filter cannot read is shown and the box
    // cleared. Whether the filter is on afterwards.
    bool UstawFiltr(bool AOn);
    void CheckSchemaChange();
    // The input columns the schema maps.
    QStringList KolumnyZaznaczone() const { return m_marked; }
    // The colours of the input grid's columns: the window's, and the inactive border's for the
    // columns the schema uses.
    QColor ColorUnSelected() const { return FColorUnSelected; }
    QColor ColorSelected() const { return FColorSelected; }
    // The widest an input grid column opens with, in pixels.
    static constexpr int MaxColumnWidth = 450;

    TKvnAction* actNowy = nullptr;
    TKvnAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnAction* actUsun = nullptr;
    TKvnAction* actAktualizacjaSchematu = nullptr;
    TKvnAction* actCanEditSchemat = nullptr;

    QLineEdit* edPlik = nullptr;
    QToolButton* btnPlik = nullptr;
    QComboBox* cbArkusz = nullptr;
    QCheckBox* chNaglowek = nullptr;
    QComboBox* cbSeparator = nullptr;
    TKvnComboNavigator* cbSchemat = nullptr;
    QCheckBox* chFiltr = nullptr;
    QLineEdit* edFiltr = nullptr;
    QTabWidget* pcDane = nullptr;
    QWidget* tsDane = nullptr;
    QWidget* tsSchemat = nullptr;
    TKvnDBGrid* grdPlik = nullptr;
    TKvnDBGrid* grdPolaczenia = nullptr;
    QLineEdit* edNazwa = nullptr;
    QLineEdit* edZrodlo = nullptr;
    QComboBox* cbFormatDaty = nullptr;
    QCheckBox* chUsuwanie = nullptr;
    QLabel* lbSymbolFaktury = nullptr;
    QComboBox* cbSymbolFaktury = nullptr;

protected:
    virtual bool OpenOtherInput(const QString& AFileName, const QString& AType);
    virtual bool TestStructure() { return true; }
    virtual bool TestSchema() { return true; }
    virtual void PrepareInput() {}
    virtual bool InputOK() { return true; }
    virtual void RetestSchema() { FSchemaOk = TestSchema(); }
    virtual void RetestStructure() { FStructureOK = TestStructure(); }
    virtual QString InputTypeFromExt(const QString& AExt) { return AExt; }
    virtual void AfterInputOpened() {}
    virtual void AfterInputClosed() {}
    void BeforeWork() override;
    void AfterWork() override;
    void FormCleanup() override;

    // A descendant's own reader hands its dataset over (owned by the descendant).
    void SetPlikImportu(KvnDataSet* ds) { FPlikImportu = ds; }
    TKvnTextDataSet* TekstowyPlik() const { return m_tekst; }

private:
    void BuildImportWindow();
    void BuildImportActions();
    void OpenInput();
    void AfterOpen();
    void OtworzArkusz();
    void MarkSchemaColumns();
    // The source column's pick list of the connections grid: the input's field names, sorted,
    // for a user who may edit schemas.
    void FillSourcePickList();
    void SchematZmieniony();
    void PokazDaneSchematu();
    void ZapiszDaneSchematu();
    void actNowyExecute();
    void actZapiszExecute();
    void actAnulujExecute();
    void actUsunExecute();
    void actAktualizacjaExecute();
    void WybierzPlikDialog();

    TdmImport* FdmImport = nullptr;
    QString FTypSchematu;
    QString FRodzajSchematu;
    QString FNaglowekSchematu;
    KvnDataSet* FPlikImportu = nullptr;
    QString FInputFileName;
    QString FInputType;
    bool FInputDataOpened = false;
    bool FStructureOK = true;
    bool FSchemaOk = true;
    int FZapisano = 0;
    bool FPrawaDoSchematu = false;
    int FActualSchema = 0;
    bool FSchemaModified = false;
    bool m_schemaEditable = false;
    TKvnTextDataSet* m_tekst = nullptr;
    TKvnTabelaPliku* m_tabela = nullptr;
    KvnDataSource* m_srcPlik = nullptr;
    KvnDataSource* m_srcPolaczenia = nullptr;
    class KvnXls* m_xls = nullptr;
    QString m_sciezka;
    QStringList m_marked;
    QColor FColorUnSelected;
    QColor FColorSelected;
    bool m_loadingSchema = false;
};
