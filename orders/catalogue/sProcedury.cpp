#include "orders/catalogue/sProcedury.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "orders/catalogue/dProcedury.h"
#include "platform/data/KvnDataSource.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

namespace {

const QStringList kEdycje = {QStringLiteral("Nazwa"), QStringLiteral("MKPM"), QStringLiteral("Symbol"),
                             QStringLiteral("KodBadaniaNFZ")};

void PokazKolumne(TKvnDBGrid& grid, const char* pole, bool widoczna) {
    if (TKvnGridColumn* kolumna = grid.ColumnByFieldName(QString::fromLatin1(pole)))
        kolumna->Visible = widoczna;
}

} // namespace

TskProcedury::TskProcedury(QWidget* parent)
    : TkvnSeekForm(parent), m_dmProcedury(std::make_unique<TdmProcedury>()),
      m_openDataObject(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Wybór procedury"));
    DataSource->SetDataSet(m_dmProcedury->WykazProcedur());
    m_openDataObject->SetState(QStringLiteral("SZUKANIE"));
    CloseBeforeRefresh = true;

    const auto dodaj = [this](const QString& caption, QWidget* control) { DodajDoPanelu(caption, control); };
    const auto edycja = [this](const QString& caption) { return NowaEdycja(caption); };
    const auto wybor = [&](const QString& caption) {
        auto* combo = new TKvnComboBox(TopPanel);
        combo->OnChange = [this](QWidget* sender) { OnChange(sender); };
        dodaj(caption, combo);
        return combo;
    };
    const auto pole = [&](const QString& caption) {
        auto* check = new TKvnCheckBox(caption, TopPanel);
        check->OnClick = [this](QWidget* sender) { OnChange(sender); };
        dodaj({}, check);
        return check;
    };
    eNazwa = edycja(QStringLiteral("&Nazwa procedury"));
    eMKPM = edycja(QStringLiteral("&ICD-9"));
    eSymbol = edycja(QStringLiteral("&Symbol"));
    eKodBadaniaNFZ = edycja(QStringLiteral("Kod NFZ"));
    cbTyp = wybor(QStringLiteral("Typ procedury"));
    cbTyp->SetDictionary(QStringLiteral("TypyProcedur"));
    cbAktywna = wybor({});
    cbAktywna->SetLocalDictionary({QStringLiteral("T=Aktywna"), QStringLiteral("N=Nieaktywna")});
    chDlaNFZ = pole(QStringLiteral("Dla rozliczeń z  NFZ"));
    chDlaZakladu = pole(QStringLiteral("Dla zakładu"));
    chDlaZakladu->hide();

    TKvnEdit* const edycje[] = {eNazwa, eMKPM, eSymbol, eKodBadaniaNFZ};
    for (qsizetype i = 0; i < kEdycje.size(); ++i)
        edycje[i]->RegisterOpenDataObject(kEdycje.at(i), m_openDataObject.get());
    cbTyp->RegisterOpenDataObject(QStringLiteral("OpisTypu"), QStringLiteral("Typ"), m_openDataObject.get());
    cbAktywna->RegisterOpenDataObject(QStringLiteral("OpisAktywnej"), QStringLiteral("Aktywna"),
                                      m_openDataObject.get());
    chDlaNFZ->RegisterOpenDataObject(QStringLiteral("DlaNFZ"), m_openDataObject.get());
    chDlaZakladu->RegisterOpenDataObject(QStringLiteral("DlaZakladu"), m_openDataObject.get());
    cbAktywna->SetValue(QStringLiteral("T"));

    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"OpisAktywna", " "},
                   {"NAZWA", "Nazwa procedury"},
                   {"MKPM", "ICD-9"},
                   {"SYMBOL", "Symbol"},
                   {"KODBADANIANFZ", "Kod NFZ"},
                   {"CENA", "Cena"},
                   {"NFZ", "NFZ"},
                   {"DATA_OD", "Data od"},
                   {"DATA_DO", "Data do"},
                   {"STARA_NAZWA", "Stara nazwa"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    PokazKolumne(*DataList, "CENA", false);
    DataList->ColumnsChanged();
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
}

TskProcedury::~TskProcedury() {
    TKvnEdit* const edycje[] = {eNazwa, eMKPM, eSymbol, eKodBadaniaNFZ};
    for (qsizetype i = 0; i < kEdycje.size(); ++i)
        edycje[i]->UnRegisterOpenDataObject(kEdycje.at(i), m_openDataObject.get());
    cbTyp->UnRegisterOpenDataObject(QStringLiteral("OpisTypu"), m_openDataObject.get());
    cbAktywna->UnRegisterOpenDataObject(QStringLiteral("OpisAktywnej"), m_openDataObject.get());
    chDlaNFZ->UnRegisterOpenDataObject(QStringLiteral("DlaNFZ"), m_openDataObject.get());
    chDlaZakladu->UnRegisterOpenDataObject(QStringLiteral("DlaZakladu"), m_openDataObject.get());
}

int TskProcedury::Wybierz(QWidget* parent, const TVarRecsArray& args) {
    QPointer<TskProcedury> okno;
    SeekResultKey = 0;
    QWidget* wlasciciel = parent ? parent->window() : nullptr;
    const bool ok = OpenForm(okno, {.Args = args,
                                    .Modal = true,
                                    .DeleteAfterClose = true,
                                    .MasterForm = qobject_cast<TkvnForm*>(wlasciciel)});
    return ok ? SeekResultKey : 0;
}

TKontekstWyboruProcedury TKontekstWyboruProcedury::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {.Zaklad = AArgs.ArgsAsInteger(0),
            .TytulZakladu = AArgs.ArgsAsString(1),
            .DlaNFZ = AArgs.ArgsAsBoolean(2),
            .BezNFZ = AArgs.ArgsAsBoolean(3),
            .Cena = AArgs.ArgsAsBoolean(4),
            .BezStarejNazwy = AArgs.ArgsAsBoolean(5),
            .Typ = AArgs.ArgsAsChar(6),
            .Zbior = qobject_cast<TKvnClientDataSet*>(AParam)};
}

void TskProcedury::Install() {
    const TKontekstWyboruProcedury& k = Kontekst<TKontekstWyboruProcedury>();
    const bool pierwsza = !Installed();
    const int zaklad = k.Zaklad;
    TKvnOpenDataField* poleZakladu = m_openDataObject->FieldByName(QStringLiteral("zaklad"));
    m_zmianaZakladu = pierwsza || zaklad != poleZakladu->AsInteger();
    if (m_zmianaZakladu) {
        const bool widoczny = zaklad > 0 && m_dmProcedury->MaProceduryZakladu(zaklad);
        chDlaZakladu->setVisible(widoczny);
        poleZakladu->SetAsInteger(zaklad);
        if (widoczny) {
            if (!k.TytulZakladu.isEmpty())
                chDlaZakladu->setText(k.TytulZakladu);
        } else {
            chDlaZakladu->setChecked(false);
        }
    }
    if (pierwsza) {
        chDlaNFZ->setChecked(k.DlaNFZ);
        if (!chDlaZakladu->isHidden())
            chDlaZakladu->setChecked(true);
    }
    const bool bezNFZ = k.BezNFZ;
    chDlaNFZ->setVisible(!bezNFZ);
    if (bezNFZ)
        chDlaNFZ->setChecked(false);
    PokazKolumne(*DataList, "NFZ", !bezNFZ);
    PokazKolumne(*DataList, "CENA", k.Cena);
    PokazKolumne(*DataList, "STARA_NAZWA", !k.BezStarejNazwy);
    DataList->ColumnsChanged();
    if (const QString typ = k.Typ.trimmed(); !typ.isEmpty() || pierwsza)
        cbTyp->SetValue(typ);
    TKvnClientDataSet* wykaz = m_dmProcedury->WykazProcedur();
    if (m_zmianaZakladu || !wykaz->Active() || wykaz->IsEmpty())
        m_dmProcedury->WykazProcedurOtworz(*m_openDataObject);
    TkvnSeekForm::Install();
}

void TskProcedury::OpenData(bool ARefresh) {
    TKvnClientDataSet* wykaz = m_dmProcedury->WykazProcedur();
    if (ARefresh && wykaz->Active()) {
        wykaz->Refresh();
        return;
    }
    if (SeekObject || !SeekText.isEmpty() || !wykaz->Active())
        m_dmProcedury->WykazProcedurOtworz(*m_openDataObject);
}

void TskProcedury::SetResult() {
    TKvnClientDataSet* wykaz = m_dmProcedury->WykazProcedur();
    if (!wykaz->Active() || wykaz->IsEmpty())
        return;
    const int klucz = wykaz->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    if (klucz <= 0)
        return;
    if (TKvnClientDataSet* wywolujacy = Kontekst<TKontekstWyboruProcedury>().Zbior)
        TdmProcedury::ProceduraDoZbioru(*wywolujacy, klucz);
}
