#include "prescriptions/window/gReceptury.h"

#include "prescriptions/window/dReceptury.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnFields.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnField.h"
#include "platform/firebird/FbError.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/grid/KvnDBGrid.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

QString TdlgReceptury::NazwaWyniku;
QString TdlgReceptury::RecepturaWyniku;

namespace {

const QString kDane = QStringLiteral("Dane");
const QString kSkladniki = QStringLiteral("Skladniki");
const QString kPodsumowanie = QStringLiteral("Podsumowanie");
const QString kInfo = QStringLiteral("Info");

QLineEdit* Edycja(QWidget* parent, const char* nazwa, int dlugosc) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nazwa));
    e->setMaxLength(dlugosc);
    return e;
}

// A memo section as the edits show it: lines broken by LF, no break after the last.
QString Memo(const TKvnParamList& p, const QString& section) {
    QString tekst = p.ReadAsMemo(section);
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (tekst.endsWith(u'\n'))
        tekst.chop(1);
    return tekst;
}

} // namespace

TdlgReceptury::TdlgReceptury(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Receptury"));
    resize(820, 720);

    m_receptury = NowyZbiorRejestru(this, QStringLiteral("RecepturyRecepty"), prvRecepturyRecepty);
    m_receptury->KvnCalcMode = kvncmOnBoth;
    AddFields(*m_receptury,
              {{"OpisZakladu", KvnFieldTypes::S, 80},
               {"OpisOsoby", KvnFieldTypes::S, 60},
               {"OpisKto", KvnFieldTypes::S, 100}},
              KvnFieldKind::Calculated, KvnAddFields::Missing);
    m_receptury->OnCalcFields = [this](KvnDataSet&) {
        TKvnFields& f = m_receptury->KvnFields();
        const QString zaklad = OpisObiektu(QStringLiteral("M"), Liczba(f, "ZAKLAD"));
        const QString osoba = OpisObiektu(QStringLiteral("P"), Liczba(f, "OSOBA"));
        f.FieldByName(QStringLiteral("OpisZakladu")).SetAsString(zaklad);
        f.FieldByName(QStringLiteral("OpisOsoby")).SetAsString(osoba);
        f.FieldByName(QStringLiteral("OpisKto"))
            .SetAsString(zaklad + (!zaklad.isEmpty() && !osoba.isEmpty() ? QStringLiteral(", ") : QString()) +
                         osoba);
    };
    // Two workstations may pass the count at once: the unique index refuses the second.
    m_receptury->OnReconcileError = [](KvnDataSet&, const EKvnError& error, KvnUpdateKind,
                                       KvnReconcileAction&) {
        const auto* blad = dynamic_cast<const FbError*>(&error);
        if (blad && blad->IsUniqueViolation())
            throw EKvnError(QStringLiteral("Istnieje już podany identyfikator"));
        throw EKvnError(error.Message());
    };
    m_zrodloReceptur = new KvnDataSource(this);
    m_zrodloReceptur->SetDataSet(m_receptury);

    m_skladniki = new TKvnMemoFileDataSet(this);
    m_skladniki->setObjectName(QStringLiteral("Skladniki"));
    m_skladniki->AddField(QStringLiteral("Nazwa"), KvnFieldType::String, 80, KvnFieldKind::Data);
    m_skladniki->AddField(QStringLiteral("Ilosc"), KvnFieldType::String, 20, KvnFieldKind::Data);
    m_skladniki->AddField(QStringLiteral("Jm"), KvnFieldType::String, 30, KvnFieldKind::Data);
    m_skladniki->AddField(QStringLiteral("SCzynna"), KvnFieldType::String, 3, KvnFieldKind::Data);
    m_skladniki->SetDelimiterChar(u'=');
    m_skladniki->SetKeyField(QStringLiteral("Nazwa"));
    m_skladniki->BeforePost = [](KvnDataSet& d) {
        if (d.FieldByName(QStringLiteral("Nazwa")).AsString().trimmed().isEmpty())
            throw EKvnError(QStringLiteral("Brak nazwy"));
        // The flag is one of two words; whatever else was typed reads as "Nie".
        KvnField& czynna = d.FieldByName(QStringLiteral("SCzynna"));
        czynna.SetAsString(czynna.AsString().trimmed().compare(u"tak", Qt::CaseInsensitive) == 0
                               ? QStringLiteral("Tak")
                               : QStringLiteral("Nie"));
    };
    m_skladniki->BeforeDelete = [](KvnDataSet&) {
        if (!Question(QStringLiteral("Czy usunąć opis składnika receptury ?")))
            throw EKvnAbort();
    };
    m_skladniki->LoadFromStrings({});
    m_zrodloSkladnikow = new KvnDataSource(this);
    m_zrodloSkladnikow->SetDataSet(m_skladniki);

    // The library.
    WykazReceptur = new TKvnDBGrid(this);
    WykazReceptur->setObjectName(QStringLiteral("WykazReceptur"));
    WykazReceptur->SetDataSource(m_zrodloReceptur);
    WykazReceptur->AddColumn(QStringLiteral("IDENT"), QStringLiteral("Ident"));
    WykazReceptur->AddColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"));
    WykazReceptur->AddColumn(QStringLiteral("OpisKto"), QStringLiteral("Dotyczy"));
    WykazReceptur->SetReadOnly(true);
    WykazReceptur->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataLayout()->addWidget(WykazReceptur, 1);

    cbZaklad = new QCheckBox(this);
    cbZaklad->setObjectName(QStringLiteral("cbZaklad"));
    cbOsoba = new QCheckBox(this);
    cbOsoba->setObjectName(QStringLiteral("cbOsoba"));
    for (QCheckBox* c : {cbZaklad, cbOsoba}) {
        c->setChecked(true);
        connect(c, &QCheckBox::clicked, this, [this] {
            OtworzWykaz();
            ActionList()->UpdateFormState(true, true);
        });
    }

    acnPobierzRecepture = new TKvnAction(ActionList(), QStringLiteral("Pobierz recepturę"));
    acnPobierzRecepture->setObjectName(QStringLiteral("acnPobierzRecepture"));
    acnPobierzRecepture->SetActionStates(QStringLiteral("[FORM]\nJESTRECEPTURA\n"));
    acnPobierzRecepture->OnExecute = [this](QObject*) {
        RecepturaDoKontrolek(m_receptury->FieldByName(QStringLiteral("RECEPTURA")).AsString());
    };
    acnZapamietajRecepture =
        new TKvnDBAction(ActionList(), QStringLiteral("Zapamiętaj recepturę z identyfikatorem"));
    acnZapamietajRecepture->setObjectName(QStringLiteral("acnZapamietajRecepture"));
    acnZapamietajRecepture->SetActionStates(QStringLiteral("[FORM]\nSADANE\n"));
    acnZapamietajRecepture->BeforeTransaction = [this](QObject*) {
        const QString ident = Ident->text().trimmed();
        if (ident.isEmpty())
            throw EKvnError(QStringLiteral("Brak identyfikatora nowej receptury"));
        if (TdmReceptury::IdentyfikatorZajety(ident))
            throw EKvnError(QStringLiteral("Istnieje już podany identyfikator"));
        if (!Question(QStringLiteral("Czy zapamietać recepturę ?")))
            throw EKvnAbort();
    };
    acnZapamietajRecepture->InsideTransaction = [this](QObject*) { Zapamietaj(); };
    acnZapamietajRecepture->AfterRollback = [this](QObject*) { OtworzWykaz(); };

    actAktualizujRecepture = new TKvnDBAction(ActionList(), QStringLiteral("Aktualizuj recepturę"));
    actAktualizujRecepture->setObjectName(QStringLiteral("actAktualizujRecepture"));
    actAktualizujRecepture->SetActionStates(QStringLiteral("[FORM]\nUSUWANIE\nJESTRECEPTURA\n"));
    actAktualizujRecepture->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy aktualizować bieżącą recepturę ?")))
            throw EKvnAbort();
    };
    actAktualizujRecepture->InsideTransaction = [this](QObject*) { Aktualizuj(); };
    actAktualizujRecepture->AfterRollback = [this](QObject*) { OtworzWykaz(); };

    acnUsunRecepture = new TKvnDBAction(ActionList(), QStringLiteral("Usuń recepturę"));
    acnUsunRecepture->setObjectName(QStringLiteral("acnUsunRecepture"));
    acnUsunRecepture->SetActionStates(QStringLiteral("[FORM]\nUSUWANIE\nJESTRECEPTURA\n"));
    acnUsunRecepture->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy usunąć opis receptury ?")))
            throw EKvnAbort();
    };
    acnUsunRecepture->InsideTransaction = [this](QObject* sender) {
        UsunBiezacyWiersz(sender, *m_receptury);
    };
    acnUsunRecepture->AfterRollback = [this](QObject*) { OtworzWykaz(); };

    const auto przycisk = [this](TKvnCustomAction* a, const char* nazwa) {
        auto* b = new TKvnBitBtn(a->text(), this);
        b->setObjectName(QLatin1String(nazwa));
        b->SetKvnAction(a);
        return b;
    };
    auto* biblioteka = new QGridLayout;
    biblioteka->addWidget(cbZaklad, 0, 0);
    biblioteka->addWidget(cbOsoba, 0, 1);
    biblioteka->addWidget(przycisk(acnPobierzRecepture, "btnPobierzRecepture"), 1, 0);
    biblioteka->addWidget(przycisk(acnZapamietajRecepture, "btnZapamietajRecepture"), 1, 1);
    Ident = Edycja(this, "Ident", 10);
    biblioteka->addWidget(Ident, 1, 2);
    biblioteka->addWidget(przycisk(acnUsunRecepture, "btnUsunRecepture"), 2, 0);
    biblioteka->addWidget(przycisk(actAktualizujRecepture, "btnAktualizujRecepture"), 2, 1);
    DataLayout()->addLayout(biblioteka);

    // The recipe.
    auto* receptura = new QFormLayout;
    NazwaReceptury = Edycja(this, "NazwaReceptury", 50);
    receptura->addRow(QStringLiteral("Nazwa receptury"), NazwaReceptury);
    WykazSkladnikow = new TKvnDBGrid(this);
    WykazSkladnikow->setObjectName(QStringLiteral("WykazSkladnikow"));
    WykazSkladnikow->SetDataSource(m_zrodloSkladnikow);
    WykazSkladnikow->AddColumn(QStringLiteral("Nazwa"), QStringLiteral("Nazwa składnika "));
    WykazSkladnikow->AddColumn(QStringLiteral("Ilosc"), QStringLiteral("Ilość"));
    WykazSkladnikow->AddColumn(QStringLiteral("Jm"), QStringLiteral("Jm"));
    WykazSkladnikow->AddColumn(QStringLiteral("SCzynna"), QStringLiteral("Subst.czynna"));
    WykazSkladnikow->SetReadOnly(false);
    WykazSkladnikow->PostOnExit = true;
    WykazSkladnikow->setToolTip(QStringLiteral("Wpisywać w tabeli, usuwanie Ctrl Delete"));
    receptura->addRow(WykazSkladnikow);
    WielkoscOpakowania = Edycja(this, "WielkoscOpakowania", 20);
    JednostkaMiary = Edycja(this, "JednostkaMiary", 30);
    auto* opakowanie = new QHBoxLayout;
    opakowanie->addWidget(WielkoscOpakowania);
    opakowanie->addWidget(new QLabel(QStringLiteral("jednostka miary"), this));
    opakowanie->addWidget(JednostkaMiary);
    receptura->addRow(QStringLiteral("Wielkość opakow."), opakowanie);
    Podsumowanie = new QPlainTextEdit(this);
    Podsumowanie->setObjectName(QStringLiteral("Podsumowanie"));
    receptura->addRow(QStringLiteral("Podsumowanie"), Podsumowanie);
    Info = new QPlainTextEdit(this);
    Info->setObjectName(QStringLiteral("Info"));
    receptura->addRow(QStringLiteral("Informacja dla wydającego"), Info);
    DataLayout()->addLayout(receptura, 2);
    lNieDoEdycji = new QLabel(QStringLiteral("Bieżąca pozycja recepty nie jest do edycji"), this);
    lNieDoEdycji->setObjectName(QStringLiteral("lNieDoEdycji"));
    lNieDoEdycji->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    DataLayout()->addWidget(lNieDoEdycji);

    acnOK()->SetActionStates(QStringLiteral("[FORM]\nDOEDYCJI\nSADANE\n"));
    // Every edit re-evaluates the states the OK and the library's saving depend on.
    const auto zmiana = [this] { ActionList()->UpdateFormState(true, true); };
    for (QLineEdit* e : {NazwaReceptury, WielkoscOpakowania, JednostkaMiary})
        connect(e, &QLineEdit::textChanged, this, zmiana);
    connect(Info, &QPlainTextEdit::textChanged, this, zmiana);
    ActionList()->OnKvnTestForm = [this] { TestujStany(); };
}

TdlgReceptury::~TdlgReceptury() = default;

void TdlgReceptury::Install() {
    if (FPierwszaInstalacja) {
        FPierwszaInstalacja = false;
        if (const TKvnProgram* program = TKvnProgram::Current()) {
            FZaklad = program->OrgUnitKey();
            FNazwaZakladu = program->OrgUnitName;
            FOsoba = program->UserKey;
            FNazwiskoImie = program->UserFirstName + u' ' + program->UserLastName;
        }
        cbZaklad->setText(FNazwaZakladu);
        cbOsoba->setText(FNazwiskoImie);
        FUprawnienia = HasUserRight(QStringLiteral("ADMINISTRACYJNE"), QStringLiteral("MEMOPOPUP"), 0,
                                    QStringLiteral("YES"), false, false);
    }
    TdlgDialogs::Install();
    // Without own recipes the unit's are shown, and without those all of them.
    OtworzWykaz();
    if (m_receptury->RecordCount() == 0 && cbOsoba->isChecked()) {
        cbOsoba->setChecked(false);
        OtworzWykaz();
    }
    if (m_receptury->RecordCount() == 0 && cbZaklad->isChecked()) {
        cbZaklad->setChecked(false);
        OtworzWykaz();
    }
    const TKontekstReceptury& k = Kontekst<TKontekstReceptury>();
    FDoEdycji = k.DoEdycji;
    lNieDoEdycji->setVisible(!FDoEdycji);
    SetFormState(QStringLiteral("DOEDYCJI"), FDoEdycji);
    RecepturaDoKontrolek(k.Receptura);
    Installed = true;
    ActionList()->UpdateFormState(true, true);
}

void TdlgReceptury::OtworzWykaz() {
    TdmReceptury::RecepturyOtworz(*m_receptury,
                                  cbZaklad->isChecked() ? std::optional<int>(FZaklad) : std::nullopt,
                                  cbOsoba->isChecked() ? std::optional<int>(FOsoba) : std::nullopt);
}

void TdlgReceptury::TestujStany() {
    if (!Installed)
        return;
    const bool saDane = !NazwaReceptury->text().trimmed().isEmpty() &&
                        !WielkoscOpakowania->text().trimmed().isEmpty() &&
                        !JednostkaMiary->text().trimmed().isEmpty() &&
                        !Info->toPlainText().trimmed().isEmpty() && m_skladniki->RecordCount() > 0;
    SetFormState(QStringLiteral("SADANE"), saDane);
    const bool jest = MaWiersz(*m_receptury);
    SetFormState(QStringLiteral("JESTRECEPTURA"), jest);
    SetFormState(QStringLiteral("USUWANIE"),
                 FUprawnienia || (jest && Liczba(*m_receptury, "OSOBA") == FOsoba));
}

QString TdlgReceptury::RecepturaZKontrolek() const {
    TKvnParamList p;
    p.WriteAsString(kDane, QStringLiteral("Nazwa"), NazwaReceptury->text().trimmed());
    p.WriteAsString(kDane, QStringLiteral("WielkoscOpakowania"),
                    WielkoscOpakowania->text().trimmed().replace(u',', u'.'));
    p.WriteAsString(kDane, QStringLiteral("JednostkaMiary"), JednostkaMiary->text().trimmed());
    if (Edytowany(*m_skladniki))
        m_skladniki->Post();
    p.WriteAsMemo(kSkladniki, m_skladniki->SaveToStrings().join(u'\n'));
    p.WriteAsMemo(kPodsumowanie, Podsumowanie->toPlainText());
    p.WriteAsMemo(kInfo, Info->toPlainText());
    return p.ParamText();
}

void TdlgReceptury::RecepturaDoKontrolek(const QString& AReceptura) {
    TKvnParamList p;
    p.ReadFromString(AReceptura, aplmClear);
    NazwaReceptury->setText(p.ReadAsString(kDane, QStringLiteral("Nazwa")));
    WielkoscOpakowania->setText(p.ReadAsString(kDane, QStringLiteral("WielkoscOpakowania")));
    JednostkaMiary->setText(p.ReadAsString(kDane, QStringLiteral("JednostkaMiary")));
    QStringList linie;
    for (const QString& l : Memo(p, kSkladniki).split(u'\n'))
        if (!l.trimmed().isEmpty())
            linie << l.trimmed();
    m_skladniki->LoadFromStrings(linie);
    Podsumowanie->setPlainText(Memo(p, kPodsumowanie));
    Info->setPlainText(Memo(p, kInfo));
    ActionList()->UpdateFormState(true, true);
}

void TdlgReceptury::UstawWiersz() {
    KvnDataSet& d = *m_receptury;
    d.FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(FZaklad);
    d.FieldByName(QStringLiteral("OSOBA")).SetAsInteger(FOsoba);
    d.FieldByName(QStringLiteral("NAZWA")).SetAsString(NazwaReceptury->text().trimmed().left(50));
    d.FieldByName(QStringLiteral("RECEPTURA")).SetAsString(RecepturaZKontrolek());
}

void TdlgReceptury::Zapamietaj() {
    const KvnRegisterDataSet rejestr(this, *m_receptury, QStringLiteral("RecepturyRecepty"),
                                     QStringLiteral("DAJ_NAGLOWEKRECEPTY"));
    rejestr.AppendWithKey();
    m_receptury->FieldByName(QStringLiteral("IDENT")).SetAsString(Ident->text().trimmed());
    UstawWiersz();
    rejestr.Save();
}

void TdlgReceptury::Aktualizuj() {
    const KvnRegisterDataSet rejestr(this, *m_receptury, QStringLiteral("RecepturyRecepty"));
    DoEdycji(*m_receptury);
    UstawWiersz();
    rejestr.Save();
}

void TdlgReceptury::OkExecute() {
    NazwaWyniku = NazwaReceptury->text();
    RecepturaWyniku = RecepturaZKontrolek();
    TdlgDialogs::OkExecute();
}
