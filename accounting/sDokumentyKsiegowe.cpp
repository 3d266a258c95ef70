#include "accounting/sDokumentyKsiegowe.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnQuery.h"
#include "framework/session/KvnSystemData.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QKeyEvent>
#include <algorithm>

namespace {

const QString kRok = QStringLiteral("WykazDokumentowKsiegowychRok");
const QString kMiesiac = QStringLiteral("WykazDokumentowKsiegowychMiesiac");
const QString kDefinicja = QStringLiteral("WykazDokumentowKsiegowychDefinicja");

} // namespace

QStringList RejestryDokumentow(int APodmiot, const QString& ATyp, int ARok, bool AZaliczki) {
    TKvnProgram& program = TKvnSystemData::Program();
    const bool administrator = program.UserId.trimmed().toUpper() == QLatin1String("SYSDBA");
    return TdmDokumentyKsiegowe::RejestryUzytkownika(APodmiot, ATyp, ARok, AZaliczki, program.UserKey,
                                                     administrator);
}

bool KolumnaDokumentuWidoczna(const QString& APole, const QString& ATyp) {
    static const struct {
        const char* pola;
        const char* typy;
    } reguly[] = {{";WINIEN;MA;NiezgodnoscStron;", "PV"},
                  {";OpisKontrahenta;RAZEM;OpisSalda;", "FZR"},
                  {";SYMBOL;", "ZR"},
                  {";BO;BladBO;WPLATY;WYPLATY;BZ;", "KB"},
                  {";BO_VAT;BladBO_VAT;WPLATY_VAT;WYPLATY_VAT;BZ_VAT;", "B"}};
    const QString typ = ATyp.left(1).toUpper();
    if (APole == u"OPIS")
        return typ != u"K" && typ != u"B";
    for (const auto& r : reguly)
        if (QString::fromLatin1(r.pola).contains(u';' + APole + u';'))
            return !typ.isEmpty() && QString::fromLatin1(r.typy).contains(typ);
    return true;
}

TskDokumentyKsiegowe::TskDokumentyKsiegowe(QWidget* parent)
    : TkvnSeekForm(parent), FOpenDataObject(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Wybór dokumentu"));
    Rejestr = new TKvnComboBox(TopPanel);
    Rejestr->setObjectName(QStringLiteral("Rejestr"));
    Rejestr->setMaxVisibleItems(20);
    Rejestr->OnChange = [this](QWidget* sender) {
        if (!FWstrzymaj)
            OnChange(sender);
    };
    DodajDoPanelu(QStringLiteral("Rejestr"), Rejestr);
    OMiesiac = new TKvnComboBox(TopPanel);
    OMiesiac->setObjectName(QStringLiteral("OMiesiac"));
    OMiesiac->SetDictionary(QStringLiteral("Miesiace"));
    OMiesiac->OnChange = [this](QWidget* sender) {
        if (!FWstrzymaj)
            OnChange(sender);
    };
    DodajDoPanelu(QStringLiteral("Okres"), OMiesiac);
    ORok = new TKvnComboBox(TopPanel);
    ORok->setObjectName(QStringLiteral("ORok"));
    ORok->SetDictionary(QStringLiteral("Lata"));
    ORok->OnChange = [this](QWidget*) {
        if (!FWstrzymaj)
            ZmienionoRok();
    };
    DodajDoPanelu({}, ORok);
    Numer = new TKvnEdit(TopPanel);
    Numer->setObjectName(QStringLiteral("Numer"));
    FFontOrygColor = Numer->palette().color(QPalette::Text);
    connect(Numer, &QLineEdit::textChanged, this, [this] { SzukajNumeru(); });
    Numer->OnKeyDown = [this](QWidget*, int& key, Qt::KeyboardModifiers shift) {
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || shift != Qt::NoModifier)
            return;
        key = 0;
        if (MaWiersz(DataSet()))
            DataList->setFocus();
    };
    DodajDoPanelu(QStringLiteral("&Numer"), Numer);

    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"OpisDokumentu", "Nr dokumentu"},
                   {"SYMBOL", "Symbol faktury"},
                   {"DATA_REJ", "Data rej"},
                   {"OpisKontrahenta", "Kontrahent"},
                   {"RAZEM", "BRUTTO"},
                   {"OpisSalda", "Saldo"},
                   {"OPIS", "Opis"},
                   {"WINIEN", "WINIEN"},
                   {"NiezgodnoscStron", "NiezgodnoscStron"},
                   {"MA", "MA"},
                   {"BO", "BO"},
                   {"BladBO", "BladBO"},
                   {"WPLATY", "Wpłaty"},
                   {"WYPLATY", "Wypłaty"},
                   {"BZ", "BZ"},
                   {"BO_VAT", "BO VAT"},
                   {"BladBO_VAT", "BladBO_VAT"},
                   {"WPLATY_VAT", "Wpłaty VAT"},
                   {"WYPLATY_VAT", "Wypłaty VAT"},
                   {"BZ_VAT", "BZ VAT"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) { GridColumnDialog(grid, column); };

    ORok->RegisterOpenDataObject(QStringLiteral("OpisRoku"), kRok, FOpenDataObject.get());
    OMiesiac->RegisterOpenDataObject(QStringLiteral("OpisMiesiaca"), kMiesiac, FOpenDataObject.get());
    Rejestr->RegisterOpenDataObject(QStringLiteral("OpisRejestru"), kDefinicja, FOpenDataObject.get());
    FOpenDataObject->FieldByName(QStringLiteral("WykazDokumentowUwzgledniajMiesiacBO"))->SetAsBoolean(true);
}

TskDokumentyKsiegowe::~TskDokumentyKsiegowe() {
    ORok->UnRegisterOpenDataObject(QStringLiteral("OpisRoku"), FOpenDataObject.get());
    OMiesiac->UnRegisterOpenDataObject(QStringLiteral("OpisMiesiaca"), FOpenDataObject.get());
    Rejestr->UnRegisterOpenDataObject(QStringLiteral("OpisRejestru"), FOpenDataObject.get());
}

TKontekstWyboruDokumentuKsiegowego TKontekstWyboruDokumentuKsiegowego::ZArgumentow(const TKvnArgs& AArgs,
                                                                                   QObject* AParam) {
    return {qobject_cast<TdmDokumentyKsiegowe*>(AParam),
            AArgs.ArgsAsInteger(0),
            AArgs.ArgsAsString(1),
            AArgs.ArgsAsInteger(2),
            AArgs.ArgsAsInteger(3),
            AArgs.ArgsAsInteger(4),
            AArgs.ArgsAsBoolean(5),
            AArgs.ArgsAsBoolean(6),
            AArgs.ArgsAsString(7),
            AArgs.ArgsAsInteger(8),
            AArgs.ArgsAsBoolean(9)};
}

void TskDokumentyKsiegowe::Install() {
    const TKontekstWyboruDokumentuKsiegowego& kontekst = Kontekst<TKontekstWyboruDokumentuKsiegowego>();
    if (!Installed()) {
        FdmDokumentyKsiegowe = kontekst.Dokumenty;
        if (!FdmDokumentyKsiegowe)
            throw EKvnError(QStringLiteral("Brak modułu dokumentów księgowych"));
        DataSource->SetDataSet(FdmDokumentyKsiegowe->WykazDokumentow());
    }
    FWstrzymaj = true;
    FPodmiot = kontekst.Podmiot;
    FTyp = kontekst.Typ.left(1).toUpper();
    ORok->SetValue(QString::number(kontekst.Rok));
    OMiesiac->SetDictionary(kontekst.BilansOtwarciaZamkniecia && FTyp == u"P" ? QStringLiteral("MiesiaceBoBz")
                                                                              : QStringLiteral("Miesiace"));
    OMiesiac->SetValue(QString::number(kontekst.Miesiac));
    const QStringList rejestry = RejestryDokumentow(FPodmiot, FTyp, kontekst.Rok, kontekst.Zaliczkowe);
    Rejestr->SetLocalDictionary(rejestry);
    if (kontekst.Zaliczkowe && !rejestry.isEmpty()) {
        const QString pierwszy = rejestry.first().section(u'=', 0, 0);
        Rejestr->SetInit(pierwszy);
        Rejestr->SetValue(pierwszy);
    } else {
        const QString klucz = QString::number(kontekst.Rejestr);
        const bool widoczny = std::any_of(rejestry.begin(), rejestry.end(),
                                          [&](const QString& l) { return l.section(u'=', 0, 0) == klucz; });
        // A register the user may not see is not chosen by the opener either.
        Rejestr->SetValue(widoczny ? klucz : QString());
    }
    UstawKolumny();
    ORok->setEnabled(!kontekst.StalyRok);
    FTypDotyczyKorekt = kontekst.TypDotyczyKorekt;
    FDotyczyKorekt = kontekst.DotyczyKorekt;
    FOpenDataObject->FieldByName(QStringLiteral("WykazDokumentowKsiegowychTypDotyczy"))
        ->SetAsString(FTypDotyczyKorekt);
    FOpenDataObject->FieldByName(QStringLiteral("WykazDokumentowKsiegowychDotyczy"))
        ->SetAsInteger(FDotyczyKorekt);
    FdmDokumentyKsiegowe->WykazDokumentow()->KvnDataSetCustomState().WriteAsBoolean(
        QStringLiteral("CALCULATE"), QStringLiteral("KASABANK"), FTyp == u"K" || FTyp == u"B");
    FWstrzymaj = false;
    TkvnSeekForm::Install();
}

void TskDokumentyKsiegowe::UstawKolumny() {
    for (int i = 0; i < DataList->ColumnCount(); ++i) {
        TKvnGridColumn* c = DataList->Column(i);
        c->Visible = KolumnaDokumentuWidoczna(c->FieldName, FTyp);
    }
    DataList->ColumnsChanged();
}

void TskDokumentyKsiegowe::UstawWarunki() {
    FOpenDataObject->FieldByName(kRok)->SetAsString(ORok->Value());
    FOpenDataObject->FieldByName(kMiesiac)->SetAsString(OMiesiac->Value());
    FOpenDataObject->FieldByName(kDefinicja)->SetAsString(Rejestr->Value());
}

void TskDokumentyKsiegowe::ZmienionoRok() {
    const QStringList rejestry = RejestryDokumentow(
        FPodmiot, FTyp, ORok->Value().toInt(), Kontekst<TKontekstWyboruDokumentuKsiegowego>().Zaliczkowe);
    FWstrzymaj = true;
    Rejestr->SetLocalDictionary(rejestry);
    Rejestr->SetValue(rejestry.isEmpty() ? QString() : rejestry.first().section(u'=', 0, 0));
    FWstrzymaj = false;
    OpenData(false);
}

void TskDokumentyKsiegowe::OpenData(bool ARefresh) {
    if (!FdmDokumentyKsiegowe)
        return;
    TKvnClientDataSet* w = FdmDokumentyKsiegowe->WykazDokumentow();
    if (Rejestr->Value().toInt() <= 0) {
        w->Close();
        return;
    }
    UstawWarunki();
    if (ARefresh && w->Active() && SeekText.isEmpty() && !SeekObject) {
        w->Refresh();
        return;
    }
    FdmDokumentyKsiegowe->WykazDokumentowOtworz(*FOpenDataObject);
}

void TskDokumentyKsiegowe::SzukajNumeru() {
    KvnDataSet* w = DataSet();
    const QString tekst = Numer->text();
    bool znaleziono = true;
    if (w && w->Active() && !tekst.isEmpty()) {
        // Locate leaves the row where it is when no number begins so.
        znaleziono =
            w->Locate(QStringLiteral("NR_DOKUM_TRIM"), tekst,
                      KvnLocateOptions(KvnLocateOption::CaseInsensitive) | KvnLocateOption::PartialKey);
    }
    QPalette p = Numer->palette();
    p.setColor(QPalette::Text, znaleziono ? FFontOrygColor : QColor(Qt::red));
    Numer->setPalette(p);
}
