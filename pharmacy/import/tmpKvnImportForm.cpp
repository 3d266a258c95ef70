#include "pharmacy/import/tmpKvnImportForm.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncDates.h"
#include "framework/text/KvnFuncNumbers.h"
#include "pharmacy/import/KvnComboNavigator.h"
#include "pharmacy/import/KvnTabelaPliku.h"
#include "pharmacy/import/KvnTextDataSet.h"
#include "pharmacy/import/KvnWarunekFiltru.h"
#include "pharmacy/import/dImport.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnField.h"
#include "platform/office/KvnDbf.h"
#include "platform/office/KvnXls.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString Stan(const char* text) {
    return QStringLiteral("[FORM]\n") + QString::fromLatin1(text).replace(u' ', u'\n');
}

const QString kOgolne = QStringLiteral("OGOLNE");
const QString kSchematSekcja = QStringLiteral("SCHEMAT");
const QString kNieobslugiwany = QStringLiteral("Wybrany typ pliku nie jest obsługiwany");

// The DBF code page when the file names none: setting StronaKodowaDBF of [IMPORT].
QByteArray StronaKodowaDbf() {
    const QString page =
        TKvnProgram::Current()
            ? TKvnProgram::Current()
                  ->IniFile.ReadAsString(QStringLiteral("IMPORT"), QStringLiteral("StronaKodowaDBF"))
                  .trimmed()
            : QString();
    return page.isEmpty() ? QByteArrayLiteral("CP852") : page.toLatin1();
}

} // namespace

TkvnImportForm::TkvnImportForm(QWidget* parent) : TkvnWorkForm(parent) {
    SetTekstLicznika(QStringLiteral("Odczytano"));
    SetTekstPytania(QStringLiteral("Czy rozpocząć odczyt danych ?"));
    m_tekst = new TKvnTextDataSet(this);
    m_tekst->setObjectName(QStringLiteral("TekstowyPlik"));
    m_tabela = new TKvnTabelaPliku(this);
    m_tabela->setObjectName(QStringLiteral("TabelaPliku"));
    m_srcPlik = new KvnDataSource(this);
    BuildImportWindow();
    BuildImportActions();
}

TkvnImportForm::~TkvnImportForm() = default;

// --- Window ------------------------------------------------------------------------------------

void TkvnImportForm::BuildImportWindow() {
    auto* layout = new QVBoxLayout(pnlMain);
    auto* plik = new QHBoxLayout;
    plik->addWidget(new QLabel(QStringLiteral("Plik"), pnlMain));
    edPlik = new QLineEdit(pnlMain);
    edPlik->setObjectName(QStringLiteral("edPlik"));
    edPlik->setReadOnly(true);
    plik->addWidget(edPlik, 1);
    btnPlik = new QToolButton(pnlMain);
    btnPlik->setObjectName(QStringLiteral("btnPlik"));
    btnPlik->setText(QStringLiteral("..."));
    connect(btnPlik, &QToolButton::clicked, this, [this] { WybierzPlikDialog(); });
    plik->addWidget(btnPlik);
    cbArkusz = new QComboBox(pnlMain);
    cbArkusz->setObjectName(QStringLiteral("cbArkusz"));
    cbArkusz->hide();
    connect(cbArkusz, &QComboBox::activated, this, [this](int) { UstawArkusz(cbArkusz->currentText()); });
    plik->addWidget(cbArkusz);
    chNaglowek = new QCheckBox(QStringLiteral("Nazwy pól z pierwszego wiersza"), pnlMain);
    chNaglowek->setObjectName(QStringLiteral("chNaglowek"));
    chNaglowek->setChecked(true);
    chNaglowek->hide();
    connect(chNaglowek, &QCheckBox::clicked, this, [this](bool on) { UstawNaglowek(on); });
    plik->addWidget(chNaglowek);
    cbSeparator = new QComboBox(pnlMain);
    cbSeparator->setObjectName(QStringLiteral("cbSeparator"));
    cbSeparator->addItem(QStringLiteral("Średnik ogranicznikiem"), QStringLiteral(";"));
    cbSeparator->addItem(QStringLiteral("Przecinek ogranicznikiem"), QStringLiteral(","));
    cbSeparator->hide();
    connect(cbSeparator, &QComboBox::activated, this,
            [this](int i) { UstawSeparator(cbSeparator->itemData(i).toString().at(0)); });
    plik->addWidget(cbSeparator);
    layout->addLayout(plik);

    auto* schemat = new QHBoxLayout;
    schemat->addWidget(new QLabel(QStringLiteral("Schemat"), pnlMain));
    cbSchemat = new TKvnComboNavigator(pnlMain);
    cbSchemat->setObjectName(QStringLiteral("cbSchemat"));
    cbSchemat->KeyDataField = QStringLiteral("KLUCZ");
    cbSchemat->NameDataField = QStringLiteral("NAZWA");
    cbSchemat->OnNavigatorChange = [this](TKvnComboNavigator&) { SchematZmieniony(); };
    schemat->addWidget(cbSchemat, 1);
    chFiltr = new QCheckBox(QStringLiteral("Filtrowanie"), pnlMain);
    chFiltr->setObjectName(QStringLiteral("chFiltr"));
    connect(chFiltr, &QCheckBox::clicked, this, [this](bool on) { UstawFiltr(on); });
    schemat->addWidget(chFiltr);
    edFiltr = new QLineEdit(pnlMain);
    edFiltr->setObjectName(QStringLiteral("edFiltr"));
    edFiltr->setToolTip(QStringLiteral("pole1 = 'abc' and (pole2 like 'x%' or pole3 > 5) ..."));
    schemat->addWidget(edFiltr, 1);
    layout->addLayout(schemat);

    pcDane = new QTabWidget(pnlMain);
    tsDane = new QWidget(pcDane);
    auto* dane = new QVBoxLayout(tsDane);
    grdPlik = new TKvnDBGrid(tsDane);
    grdPlik->setObjectName(QStringLiteral("grdPlik"));
    grdPlik->SetReadOnly(true);
    grdPlik->SetDataSource(m_srcPlik);
    dane->addWidget(grdPlik);
    pcDane->addTab(tsDane, QStringLiteral("Dane wejściowe"));

    tsSchemat = new QWidget(pcDane);
    auto* opis = new QVBoxLayout(tsSchemat);
    auto* pola = new QFormLayout;
    edNazwa = new QLineEdit(tsSchemat);
    edNazwa->setObjectName(QStringLiteral("edNazwa"));
    edNazwa->setMaxLength(40);
    pola->addRow(QStringLiteral("Nazwa schematu"), edNazwa);
    edZrodlo = new QLineEdit(tsSchemat);
    edZrodlo->setObjectName(QStringLiteral("edZrodlo"));
    pola->addRow(QStringLiteral("Plik źródłowy"), edZrodlo);
    cbFormatDaty = new QComboBox(tsSchemat);
    cbFormatDaty->setObjectName(QStringLiteral("cbFormatDaty"));
    cbFormatDaty->addItem(QStringLiteral("Domyślnie"), QStringLiteral("0"));
    cbFormatDaty->addItem(QStringLiteral("RokMiesiącDzień"), QStringLiteral("1"));
    cbFormatDaty->addItem(QStringLiteral("DzieńMiesiącRok"), QStringLiteral("2"));
    pola->addRow(QStringLiteral("Format daty"), cbFormatDaty);
    chUsuwanie = new QCheckBox(QStringLiteral("Usuwaj plik po odczycie"), tsSchemat);
    chUsuwanie->setObjectName(QStringLiteral("chUsuwanie"));
    pola->addRow(QString(), chUsuwanie);
    lbSymbolFaktury = new QLabel(QStringLiteral("Numer faktury w polu"), tsSchemat);
    cbSymbolFaktury = new QComboBox(tsSchemat);
    cbSymbolFaktury->setObjectName(QStringLiteral("cbSymbolFaktury"));
    cbSymbolFaktury->setEditable(true);
    pola->addRow(lbSymbolFaktury, cbSymbolFaktury);
    opis->addLayout(pola);
    for (QWidget* w : std::initializer_list<QWidget*>{edNazwa, edZrodlo})
        connect(static_cast<QLineEdit*>(w), &QLineEdit::textEdited, this, [this] { ZapiszDaneSchematu(); });
    connect(cbFormatDaty, &QComboBox::activated, this, [this](int) { ZapiszDaneSchematu(); });
    connect(chUsuwanie, &QCheckBox::clicked, this, [this](bool) { ZapiszDaneSchematu(); });
    connect(cbSymbolFaktury, &QComboBox::currentTextChanged, this,
            [this](const QString&) { ZapiszDaneSchematu(); });
    grdPolaczenia = new TKvnDBGrid(tsSchemat);
    grdPolaczenia->setObjectName(QStringLiteral("grdPolaczenia"));
    grdPolaczenia->SetReadOnly(true);
    // Columns of its own, so that the source column keeps its pick list when the lines reload.
    grdPolaczenia->AddColumn(QStringLiteral("PoleDocelowe"), QStringLiteral("Pole docelowe"));
    grdPolaczenia->AddColumn(QStringLiteral("PoleZrodlowe"), QStringLiteral("Pole źródłowe"));
    opis->addWidget(grdPolaczenia, 1);
    FColorUnSelected = grdPlik->palette().color(QPalette::Window);
    FColorSelected = grdPlik->palette().color(QPalette::Inactive, QPalette::Midlight);
    pcDane->addTab(tsSchemat, QStringLiteral("Schemat importu"));
    layout->addWidget(pcDane, 1);
}

void TkvnImportForm::BuildImportActions() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const char* states) {
        auto* action = new TKvnAction(list, caption);
        action->SetActionStates(Stan(states));
        return action;
    };
    actKoniec->SetActionStates(Stan("!WORKING !EDIT"));
    actExecute->setText(QStringLiteral("&Wczytaj dane"));
    actExecute->SetActionStates(Stan("!WORKING !EDIT INPUTOPENED STRUCTUREOK SCHEMAOK INPUTOK"));
    actDBExecute->setText(QStringLiteral("&Wczytaj dane"));
    actDBExecute->SetActionStates(Stan("!WORKING !EDIT INPUTOPENED STRUCTUREOK SCHEMAOK INPUTOK"));
    actNowy = akcja(QStringLiteral("Nowy"), "!WORKING !EDIT INPUTOPENED");
    actNowy->OnExecute = [this](QObject*) { actNowyExecute(); };
    actZapisz = akcja(QStringLiteral("Zapisz"), "!WORKING EDIT");
    actZapisz->OnExecute = [this](QObject*) { actZapiszExecute(); };
    actAnuluj = akcja(QStringLiteral("Anuluj"), "!WORKING EDIT");
    actAnuluj->OnExecute = [this](QObject*) { actAnulujExecute(); };
    actUsun = akcja(QStringLiteral("Usuń"), "!WORKING !EDIT JESTSCHEMAT");
    actUsun->OnExecute = [this](QObject*) { actUsunExecute(); };
    actAktualizacjaSchematu = akcja(QStringLiteral("Aktualizuj"), "!WORKING !EDIT JESTSCHEMAT");
    actAktualizacjaSchematu->OnExecute = [this](QObject*) { actAktualizacjaExecute(); };
    actCanEditSchemat = akcja(QString(), "INPUTOPENED !WORKING JESTSCHEMAT");
    DodajPrzycisk(actExecute, QStringLiteral("&Wczytaj dane"));
}

void TkvnImportForm::KvnTestForm() {
    TkvnWorkForm::KvnTestForm();
    const bool edit = FdmImport && Edytowany(*FdmImport->SchematyImportu());
    SetFormState(QStringLiteral("INPUTOPENED"), FInputDataOpened);
    SetFormState(QStringLiteral("STRUCTUREOK"), FStructureOK);
    SetFormState(QStringLiteral("SCHEMAOK"), FSchemaOk);
    SetFormState(QStringLiteral("INPUTOK"), FInputDataOpened && InputOK());
    SetFormState(QStringLiteral("EDIT"), edit);
    SetFormState(QStringLiteral("JESTSCHEMAT"), JestSchemat());
    const bool zajety = edit || Working();
    btnPlik->setVisible(!zajety);
    chNaglowek->setEnabled(!zajety);
    cbArkusz->setEnabled(!zajety);
    cbSchemat->SetReadOnly(zajety);
    const bool kms = FInputType == u"KMS";
    lbSymbolFaktury->setVisible(kms);
    cbSymbolFaktury->setVisible(kms);
    const bool editable = FInputDataOpened && !Working() && JestSchemat();
    for (QWidget* w :
         std::initializer_list<QWidget*>{edNazwa, edZrodlo, cbFormatDaty, chUsuwanie, cbSymbolFaktury})
        w->setEnabled(editable || edit);
    grdPolaczenia->SetReadOnly(!(editable || edit));
    edFiltr->setReadOnly(chFiltr->isChecked());
}

// --- Schemas -----------------------------------------------------------------------------------

void TkvnImportForm::OtworzSchematy(const QString& ATyp, const QString& ARodzaj) {
    if (!FdmImport) {
        FdmImport = new TdmImport(this);
        m_srcPolaczenia = new KvnDataSource(this);
        m_srcPolaczenia->SetDataSet(FdmImport->PolaczeniaSchematu());
        grdPolaczenia->SetDataSource(m_srcPolaczenia);
        cbSchemat->SetDataSource(FdmImport->srcSchematyImportu());
    }
    FTypSchematu = ATyp;
    FRodzajSchematu = ARodzaj;
    FdmImport->SchematyImportuOtworz(ATyp, ARodzaj);
    FNaglowekSchematu = ARodzaj.isEmpty() ? ATyp : ATyp + u'.' + ARodzaj;
    FPrawaDoSchematu = HasUserRight(QStringLiteral("ADMINISTRACYJNE"), QStringLiteral("SCHEMATYIMPORTU"), 0,
                                    QStringLiteral("YES"), false, false);
    pcDane->setTabVisible(pcDane->indexOf(tsSchemat), FPrawaDoSchematu);
    FillSourcePickList();
    cbSchemat->LoadDictionary();
}

bool TkvnImportForm::JestSchemat() const {
    return FdmImport && FdmImport->JestSchemat();
}

QString TkvnImportForm::NazwaBiezacegoSchematu() const {
    return FRodzajSchematu.isEmpty() ? FTypSchematu : FTypSchematu + u'.' + FRodzajSchematu;
}

QStringList TkvnImportForm::PolaDocelowe() const {
    QStringList out;
    const QStringList lines =
        const_cast<TkvnImportForm*>(this)->ActionList()->Params.GetSection(FNaglowekSchematu);
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            out << line.trimmed();
    return out;
}

QString TkvnImportForm::PoleZrodlowe(const QString& APoleDocelowe) const {
    return FdmImport ? FdmImport->PoleZrodlowe(APoleDocelowe) : QString();
}

bool TkvnImportForm::JestPoleZrodlowe(const QString& APoleDocelowe) const {
    return !PoleZrodlowe(APoleDocelowe).trimmed().isEmpty();
}

bool TkvnImportForm::IsInputField(const QString& AName, bool AConvert) const {
    return InputField(AName, AConvert) != nullptr;
}

bool TkvnImportForm::IsInputField(int ANr) const {
    return InputField(ANr) != nullptr;
}

KvnField* TkvnImportForm::InputField(const QString& AName, bool AConvert) const {
    QString name = AName.toUpper();
    if (AConvert && JestSchemat())
        if (const QString zrodlo = PoleZrodlowe(name).trimmed(); !zrodlo.isEmpty())
            name = zrodlo;
    if (!FPlikImportu || !FPlikImportu->Active() || name.isEmpty())
        return nullptr;
    return FPlikImportu->FindField(name);
}

KvnField* TkvnImportForm::InputField(int ANr) const {
    if (!FPlikImportu || ANr < 0 || ANr >= FPlikImportu->FieldCount())
        return nullptr;
    return FPlikImportu->Field(ANr);
}

QString TkvnImportForm::InputValue(const QString& AName, bool AConvert) const {
    if (AName.isEmpty())
        return {};
    QString name = AName.toUpper();
    QString mapping;
    const bool mapped = AConvert && JestSchemat();
    if (mapped) {
        mapping = PoleZrodlowe(name).trimmed();
        name = mapping.isEmpty() ? QStringLiteral("???") : mapping;
    }
    if (!FPlikImportu || !FPlikImportu->Active())
        return {};
    if (const KvnField* field = FPlikImportu->FindField(name))
        return field->AsString().trimmed();
    if (!mapped || mapping.isEmpty())
        return {};
    QString value = mapping;
    if (value.startsWith(u'"')) {
        value.remove(0, 1);
        if (value.endsWith(u'"'))
            value.chop(1);
    }
    return value.trimmed();
}

int TkvnImportForm::InputInteger(const QString& AName, bool AConvert) const {
    bool ok = false;
    const int value = InputValue(AName, AConvert).toInt(&ok);
    return ok ? value : 0;
}

double TkvnImportForm::InputFloat(const QString& AName, bool AConvert) const {
    return TextToFloat(InputValue(AName, AConvert).remove(u' '), 0);
}

int TkvnImportForm::FormatDaty() const {
    return FdmImport ? FdmImport->Ustawienie(kOgolne, QStringLiteral("FORMATDATY")).toInt() : 0;
}

QDate TkvnImportForm::InputDate(const QString& AName, bool AConvert) const {
    return TextToDate(InputValue(AName, AConvert), AConvert && JestSchemat() ? FormatDaty() : 0);
}

QTime TkvnImportForm::InputTime(const QString& AName, bool AConvert) const {
    return KvnFormat::TextToTime(InputValue(AName, AConvert)).value_or(QTime());
}

void TkvnImportForm::DoPola(KvnField& AField, const QString& AValue) const {
    switch (AField.DataType()) {
    case KvnFieldType::String:
    case KvnFieldType::Memo:
        AField.SetAsString(AValue);
        break;
    case KvnFieldType::SmallInt:
    case KvnFieldType::Integer:
    case KvnFieldType::LargeInt: {
        bool ok = false;
        const int v = AValue.trimmed().toInt(&ok);
        AField.SetAsInteger(ok ? v : 0);
        break;
    }
    case KvnFieldType::Boolean: {
        const QString v = AValue.trimmed().toUpper();
        AField.SetAsBoolean(!v.isEmpty() &&
                            QStringList{u"Y"_qs, u"T"_qs, u"YES"_qs, u"TRUE"_qs, u"TAK"_qs}.contains(v));
        break;
    }
    case KvnFieldType::Float:
    case KvnFieldType::Currency:
    case KvnFieldType::Bcd:
        AField.SetAsFloat(TextToFloat(AValue, 0));
        break;
    case KvnFieldType::Date:
    case KvnFieldType::DateTime: {
        const QDate d = TextToDate(AValue, FormatDaty());
        if (d.isValid())
            AField.SetAsDateTime(QDateTime(d, QTime(0, 0)));
        else
            AField.Clear();
        break;
    }
    default:
        break;
    }
}

void TkvnImportForm::PrzepiszWgSchematu(KvnDataSet& ds, const QString& APrefix, const QString& APola,
                                        bool ATylkoDlaPrefiksu) const {
    const QString pola = APola.toUpper();
    for (const QString& target : PolaDocelowe()) {
        const QString name = target.toUpper();
        if (!pola.isEmpty() && !pola.contains(u';' + name + u';'))
            continue;
        const QString value = InputValue(name, true);
        if (value.isEmpty())
            continue;
        KvnField* field = nullptr;
        if (!APrefix.isEmpty() && name.startsWith(APrefix.toUpper()))
            field = ds.FindField(name.mid(APrefix.size()));
        if (!field && !ATylkoDlaPrefiksu)
            field = ds.FindField(name);
        if (field && field->FieldKind() == KvnFieldKind::Data)
            DoPola(*field, value);
    }
}

void TkvnImportForm::UtworzSchemat(const KvnDataSet& ds, const QString& ATyp, const QString& ARodzaj,
                                   const QString& AWykluczenie, const QString& ADodatkowo, bool ADopisanie,
                                   bool ASort, const QString& APrefix) {
    const QString section = ARodzaj.isEmpty() ? ATyp : ATyp + u'.' + ARodzaj;
    TKvnParamList& params = ActionList()->Params;
    QStringList lines = ADopisanie ? params.GetSection(section) : QStringList();
    const QString wyklucz = AWykluczenie.toUpper();
    const QString stale = QStringLiteral("KLUCZ;UTWORZYL;UTWORZONO;ZMIENIAL;ZMIENIANO;PODMIOT_FINANSOWY;");
    QStringList added;
    for (const KvnField* f : ds.Fields()) {
        if (f->FieldKind() != KvnFieldKind::Data)
            continue;
        switch (f->DataType()) {
        case KvnFieldType::String:
        case KvnFieldType::SmallInt:
        case KvnFieldType::Integer:
        case KvnFieldType::LargeInt:
        case KvnFieldType::Boolean:
        case KvnFieldType::Float:
        case KvnFieldType::Currency:
        case KvnFieldType::DateTime:
        case KvnFieldType::Memo:
        case KvnFieldType::Bcd:
            break;
        default:
            continue;
        }
        const QString name = f->FieldName().toUpper();
        if (wyklucz.contains(name + u';') || stale.contains(name + u';'))
            continue;
        added << APrefix + name;
    }
    if (ASort)
        added.sort();
    lines << added;
    for (const QString& item : ADodatkowo.split(u';', Qt::SkipEmptyParts))
        lines << item;
    params.SetSection(section, lines, aplmClear);
}

void TkvnImportForm::PlusZapisano() {
    ++FZapisano;
    if (FZapisano == 1 || (SkokZapisano > 0 && FZapisano % SkokZapisano == 0))
        WyswietlLicznik(TekstZapisano + QStringLiteral(" : ") + QString::number(FZapisano));
}

void TkvnImportForm::BeforeWork() {
    TkvnWorkForm::BeforeWork();
    FZapisano = 0;
}

void TkvnImportForm::AfterWork() {
    TkvnWorkForm::AfterWork();
    WyswietlLicznik(TekstZapisano + QStringLiteral(" : ") + QString::number(FZapisano));
}

void TkvnImportForm::FormCleanup() {
    CloseInput();
    TkvnWorkForm::FormCleanup();
}

// --- Input -------------------------------------------------------------------------------------

void TkvnImportForm::WybierzPlikDialog() {
    const QString start = edPlik->text().isEmpty() ? QString() : QFileInfo(edPlik->text()).absolutePath();
    QFileDialog dialog(this, QString(), start, FiltrPlikow);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(DomyslneRozszerzenie);
    const bool ok = KvnModal::Run(
        dialog, [](QWidget& window) { return static_cast<QDialog&>(window).exec() == QDialog::Accepted; });
    if (ok && !dialog.selectedFiles().isEmpty())
        WybierzPlik(dialog.selectedFiles().constFirst());
}

void TkvnImportForm::WybierzPlik(const QString& APath) {
    const KvnWaitCursor cursor;
    CloseInput();
    // The path is shown in capitals as the older workstations showed it; the file itself is
    // opened by its own name, since Linux file names are not case-blind.
    FInputFileName = APath.toUpper();
    edPlik->setText(FInputFileName);
    m_sciezka = APath;
    FInputType = InputTypeFromExt(QFileInfo(APath).suffix().toUpper()).toUpper();
    OpenInput();
}

void TkvnImportForm::OpenInput() {
    chFiltr->setChecked(false);
    const QString& typ = FInputType;
    try {
        if (typ == u"DBF") {
            m_tabela->Otworz(std::make_unique<KvnDbf>(m_sciezka, StronaKodowaDbf()));
            FPlikImportu = m_tabela;
        } else if (typ == u"XLS") {
            auto xls = std::make_unique<KvnXls>(m_sciezka);
            QStringList sheets;
            for (const QString& name : xls->SheetNames())
                if (!name.endsWith(u'_'))
                    sheets << name;
            if (sheets.isEmpty())
                throw EKvnError(QStringLiteral("Brak danych"));
            xls->SelectSheet(sheets.constFirst(), chNaglowek->isChecked());
            m_xls = xls.get();
            m_tabela->Otworz(std::move(xls));
            cbArkusz->clear();
            cbArkusz->addItems(sheets);
            cbArkusz->setCurrentIndex(0);
            cbArkusz->show();
            chNaglowek->show();
            FPlikImportu = m_tabela;
        } else if (typ == u"CSV") {
            m_tekst->SetUTF8(false);
            m_tekst->SetFileHeader(false);
            m_tekst->SetFieldDelimiter(cbSeparator->currentData().toString().at(0));
            m_tekst->KvnOpenCSV(m_sciezka);
            cbSeparator->show();
            FPlikImportu = m_tekst;
        } else if (typ == u"KMS") {
            m_tekst->SetUTF8(false);
            m_tekst->SetFileHeader(false);
            m_tekst->KvnOpenKMS(m_sciezka);
            const QSignalBlocker blocker(cbSymbolFaktury);
            const QString symbol = cbSymbolFaktury->currentText();
            cbSymbolFaktury->clear();
            for (const QString& line : m_tekst->PolaNaglowka())
                cbSymbolFaktury->addItem(line.section(u'=', 0, 0));
            cbSymbolFaktury->setCurrentText(symbol);
            FPlikImportu = m_tekst;
        } else if (PlikiTekstowe.contains(typ, Qt::CaseInsensitive)) {
            m_tekst->SetUTF8(false);
            m_tekst->SetFileHeader(false);
            m_tekst->SetFieldDelimiter(u';');
            if (PlikiProste.contains(typ, Qt::CaseInsensitive))
                m_tekst->KvnOpenTXT(m_sciezka);
            else
                m_tekst->KvnOpenCSV(m_sciezka);
            FPlikImportu = m_tekst;
        } else if (!OpenOtherInput(m_sciezka, typ)) {
            throw EKvnError(kNieobslugiwany);
        }
    } catch (...) {
        CloseInput();
        throw;
    }
    m_srcPlik->SetDataSet(FPlikImportu);
    AfterOpen();
}

bool TkvnImportForm::OpenOtherInput(const QString&, const QString&) {
    return false;
}

void TkvnImportForm::AfterOpen() {
    Uwagi->clear();
    // The width shown counts, whether a design gave it or the title asked for it.
    QHeaderView* header = grdPlik->horizontalHeader();
    for (int i = 0; i < grdPlik->ColumnCount(); ++i)
        if (header->sectionSize(i) > MaxColumnWidth)
            header->resizeSection(i, MaxColumnWidth);
    FInputDataOpened = true;
    FillSourcePickList();
    if (FdmImport) {
        FSchemaOk = TestSchema();
        if (!FSchemaOk) {
            ActionList()->UpdateFormState(true, true);
            return;
        }
    }
    AfterInputOpened();
    FStructureOK = TestStructure();
    PrepareInput();
    if (FActualSchema > 0)
        MarkSchemaColumns();
    ActionList()->UpdateFormState(true, true);
}

void TkvnImportForm::CloseInput() {
    chFiltr->setChecked(false);
    if (FPlikImportu && FPlikImportu->Active()) {
        FPlikImportu->SetFiltered(false);
        FPlikImportu->OnFilterRecord = nullptr;
    }
    if (FInputDataOpened || FPlikImportu) {
        if (FPlikImportu == m_tabela)
            m_tabela->Zamknij();
        else if (FPlikImportu == m_tekst)
            m_tekst->KvnClose();
        else if (FPlikImportu)
            FPlikImportu->Close();
        FInputDataOpened = false;
        AfterInputClosed();
    }
    FPlikImportu = nullptr;
    m_xls = nullptr;
    m_srcPlik->SetDataSet(nullptr);
    FInputType.clear();
    cbArkusz->hide();
    chNaglowek->hide();
    cbSeparator->hide();
    m_marked.clear();
}

void TkvnImportForm::OtworzArkusz() {
    chFiltr->setChecked(false);
    if (m_xls && FPlikImportu == m_tabela) {
        m_tabela->SetFiltered(false);
        m_tabela->OnFilterRecord = nullptr;
        m_xls->SelectSheet(cbArkusz->currentText(), chNaglowek->isChecked());
        m_tabela->OtworzPonownie();
        m_srcPlik->SetDataSet(nullptr);
        m_srcPlik->SetDataSet(m_tabela);
        AfterOpen();
    }
}

void TkvnImportForm::UstawArkusz(const QString& ASheet) {
    if (FInputType != u"XLS" || !m_xls)
        return;
    cbArkusz->setCurrentText(ASheet);
    OtworzArkusz();
}

void TkvnImportForm::UstawNaglowek(bool AHeader) {
    chNaglowek->setChecked(AHeader);
    if (Installed() || m_xls)
        OtworzArkusz();
}

void TkvnImportForm::UstawSeparator(QChar ADelimiter) {
    const int index = cbSeparator->findData(QString(ADelimiter));
    if (index >= 0)
        cbSeparator->setCurrentIndex(index);
    m_tekst->SetFieldDelimiter(ADelimiter);
    if (FInputType != u"CSV" || FPlikImportu != m_tekst)
        return;
    // The file is read again; the earlier tests stand.
    chFiltr->setChecked(false);
    m_tekst->KvnOpenCSV(m_sciezka);
    m_srcPlik->SetDataSet(nullptr);
    m_srcPlik->SetDataSet(m_tekst);
}

bool TkvnImportForm::UstawFiltr(bool AOn) {
    chFiltr->setChecked(false);
    if (!FPlikImportu || !FInputDataOpened)
        return false;
    if (!AOn || edFiltr->text().trimmed().isEmpty()) {
        TKvnWarunekFiltru::Zastosuj(*FPlikImportu, {});
        edFiltr->setReadOnly(false);
        return false;
    }
    try {
        TKvnWarunekFiltru::Zastosuj(*FPlikImportu, edFiltr->text());
    } catch (const EKvnError&) {
        TKvnWarunekFiltru::Zastosuj(*FPlikImportu, {});
        throw;
    }
    chFiltr->setChecked(true);
    edFiltr->setReadOnly(true);
    return true;
}

// --- Schema check and marks ----------------------------------------------------------------------

void TkvnImportForm::SchematZmieniony() {
    if (m_loadingSchema)
        return;
    PokazDaneSchematu();
    if (!FInputDataOpened && FdmImport && JestSchemat())
        edPlik->setText(Tekst(*FdmImport->SchematyImportu(), "ZRODLO"));
    CheckSchemaChange();
}

void TkvnImportForm::CheckSchemaChange() {
    Uwagi->clear();
    const int klucz = FdmImport ? FdmImport->Klucz() : 0;
    bool ran = false;
    if (klucz != FActualSchema) {
        FActualSchema = klucz;
        FSchemaOk = klucz > 0 ? TestSchema() : false;
        MarkSchemaColumns();
        ran = true;
    } else if (FSchemaModified) {
        FSchemaOk = TestSchema();
        MarkSchemaColumns();
        ran = true;
    }
    FSchemaModified = false;
    if (ran && FSchemaOk) {
        FStructureOK = TestStructure();
        PrepareInput();
    }
    ActionList()->UpdateFormState(true, true);
}

void TkvnImportForm::MarkSchemaColumns() {
    m_marked.clear();
    if (!FInputDataOpened || !FPlikImportu)
        return;
    if (FdmImport && JestSchemat()) {
        const TKvnParamList schemat = FdmImport->Schemat();
        const QStringList lines =
            const_cast<TKvnParamList&>(schemat).GetSection(QStringLiteral("POLACZENIA"));
        for (const QString& line : lines) {
            const QString zrodlo = line.section(u'=', 1).trimmed();
            if (zrodlo.isEmpty())
                continue;
            if (const KvnField* f = FPlikImportu->FindField(zrodlo); f && !m_marked.contains(f->FieldName()))
                m_marked << f->FieldName();
        }
    }
    for (int i = 0; i < grdPlik->ColumnCount(); ++i) {
        TKvnGridColumn* c = grdPlik->Column(i);
        const bool marked = m_marked.contains(c->FieldName, Qt::CaseInsensitive);
        c->TitleAlignment = marked ? Qt::AlignCenter : Qt::AlignLeft;
        c->Color = marked ? FColorSelected : FColorUnSelected;
    }
    grdPlik->viewport()->update();
}

void TkvnImportForm::FillSourcePickList() {
    TKvnGridColumn* zrodlo = grdPolaczenia->ColumnByFieldName(QStringLiteral("PoleZrodlowe"));
    if (!zrodlo)
        return;
    QStringList names;
    if (FPrawaDoSchematu && FInputDataOpened && FPlikImportu)
        for (const KvnField* f : FPlikImportu->Fields())
            names << f->FieldName();
    names.sort(Qt::CaseInsensitive);
    zrodlo->PickList = names;
}

void TkvnImportForm::PokazDaneSchematu() {
    m_loadingSchema = true;
    const bool jest = JestSchemat();
    const TKvnClientDataSet* s = FdmImport ? FdmImport->SchematyImportu() : nullptr;
    edNazwa->setText(jest ? Tekst(*s, "NAZWA") : QString());
    edZrodlo->setText(jest ? Tekst(*s, "ZRODLO") : QString());
    const QString format = jest ? FdmImport->Ustawienie(kOgolne, QStringLiteral("FORMATDATY")) : QString();
    cbFormatDaty->setCurrentIndex(std::max(0, cbFormatDaty->findData(format.isEmpty() ? u"0"_qs : format)));
    chUsuwanie->setChecked(jest &&
                           FdmImport->Ustawienie(kOgolne, QStringLiteral("USUWANIEPOODCZYCIE")) == u"T");
    cbSymbolFaktury->setCurrentText(
        jest ? FdmImport->Ustawienie(kSchematSekcja, QStringLiteral("SYMBOLFAKTURY")) : QString());
    m_loadingSchema = false;
}

void TkvnImportForm::ZapiszDaneSchematu() {
    if (m_loadingSchema || !FdmImport || !MaWiersz(*FdmImport->SchematyImportu()))
        return;
    TKvnClientDataSet& s = *FdmImport->SchematyImportu();
    DoEdycji(s);
    s.FieldByName(QStringLiteral("NAZWA")).SetAsString(edNazwa->text());
    s.FieldByName(QStringLiteral("ZRODLO")).SetAsString(edZrodlo->text());
    TKvnParamList schemat = FdmImport->Schemat();
    schemat.WriteAsString(kOgolne, QStringLiteral("FORMATDATY"), cbFormatDaty->currentData().toString());
    schemat.WriteAsString(kOgolne, QStringLiteral("USUWANIEPOODCZYCIE"),
                          chUsuwanie->isChecked() ? QStringLiteral("T") : QStringLiteral("N"));
    schemat.WriteAsString(kSchematSekcja, QStringLiteral("SYMBOLFAKTURY"), cbSymbolFaktury->currentText());
    s.FieldByName(QStringLiteral("SCHEMAT")).SetAsString(schemat.WriteToStrings().join(u'\n'));
    ActionList()->UpdateFormState(true, true);
}

// --- Schema actions ------------------------------------------------------------------------------

void TkvnImportForm::actNowyExecute() {
    FdmImport->SchematyImportuAppend();
    TKvnClientDataSet& s = *FdmImport->SchematyImportu();
    s.FieldByName(QStringLiteral("ZRODLO")).SetAsString(FInputFileName.left(255));
    FdmImport->ZapiszPolaczenia(PolaDocelowe(), false);
    PokazDaneSchematu();
    pcDane->setCurrentWidget(tsSchemat);
    edNazwa->setFocus();
    ActionList()->UpdateFormState(true, true);
}

void TkvnImportForm::actZapiszExecute() {
    ZapiszDaneSchematu();
    ActionListRunTransaction(
        this, [this](QObject*) { FdmImport->SchematyImportuZapisz(); },
        [this](QObject*) {
            const QString klucz = QString::number(FdmImport->Klucz());
            FSchemaModified = true;
            if (cbSchemat->Value() != klucz) {
                m_loadingSchema = true;
                cbSchemat->LoadDictionary(klucz);
                m_loadingSchema = false;
            }
            PokazDaneSchematu();
            CheckSchemaChange();
        },
        nullptr);
}

void TkvnImportForm::actAnulujExecute() {
    FdmImport->SchematyImportuAnuluj();
    if (!FdmImport->SchematyImportu()->Active())
        FdmImport->SchematyImportuOtworz(FTypSchematu, FRodzajSchematu);
    const QString value = cbSchemat->Value();
    m_loadingSchema = true;
    cbSchemat->LoadDictionary(value);
    m_loadingSchema = false;
    PokazDaneSchematu();
    CheckSchemaChange();
}

void TkvnImportForm::actUsunExecute() {
    if (!Question(QStringLiteral("Czy usunąć opis schematu importu ?")))
        throw EKvnAbort();
    ActionListRunTransaction(
        this, [this](QObject*) { FdmImport->SchematyImportuUsun(); },
        [this](QObject*) {
            m_loadingSchema = true;
            cbSchemat->LoadDictionary();
            m_loadingSchema = false;
            PokazDaneSchematu();
            CheckSchemaChange();
        },
        nullptr);
}

void TkvnImportForm::actAktualizacjaExecute() {
    if (!Question(QStringLiteral("Czy aktualizować opis schematu importu ?")))
        throw EKvnAbort();
    ActionListRunTransaction(
        this,
        [this](QObject*) {
            FdmImport->ZapiszPolaczenia(PolaDocelowe(), true);
            FdmImport->SchematyImportuZapisz();
        },
        [this](QObject*) {
            FSchemaModified = true;
            CheckSchemaChange();
        },
        nullptr);
}
