#include "pharmacy/sDokumentyMagazynowe.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/data/KvnDataSource.h"
#include "stores/sDokumentyDlaMagazynuTypu.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QRegularExpression>
#include <QScopeGuard>

TskDokumentyMagazynowe::TskDokumentyMagazynowe(QWidget* parent) : TkvnSeekForm(parent) {
    setWindowTitle(QStringLiteral("Wybór dokumentu"));
    FWarunki.SetState(QStringLiteral("SZUKANIE"));
    const auto pole = [this](const char* nazwa, const char* etykieta) {
        auto* box = new TKvnComboBox(TopPanel);
        box->setObjectName(QString::fromLatin1(nazwa));
        box->OnChange = [this](QWidget* sender) {
            if (!FInstalacja)
                OnChange(sender);
        };
        DodajDoPanelu(QString::fromUtf8(etykieta), box);
        return box;
    };
    Rejestr = pole("Rejestr", "Rejestr");
    ORok = pole("ORok", "Rok");
    ORok->SetDictionary(QStringLiteral("Lata"));
    OMiesiac = pole("OMiesiac", "Miesiąc");
    OMiesiac->SetDictionary(QStringLiteral("Miesiace"));
    Numer = new TKvnEdit(TopPanel);
    Numer->setObjectName(QStringLiteral("Numer"));
    Numer->JumpOnReturn = false;
    DodajDoPanelu(QStringLiteral("&Numer"), Numer);
    FKolorNumeru = Numer->palette();
    connect(Numer, &QLineEdit::textEdited, this, [this] { SzukajNumeru(Numer->text()); });
    Numer->OnKeyDown = [this](QWidget*, int& key, Qt::KeyboardModifiers shift) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == Qt::NoModifier && DataSet() &&
            MaWiersz(*DataSet())) {
            DataList->setFocus();
            key = 0;
        }
    };
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"OpisDokumentu", "Numer dokumentu"},
                   {"DATA_WYST", "Data"},
                   {"Kwota", "Kwota"},
                   {"OpisDotyczy", "Dotyczy"},
                   {"WskNFZ", "NFZ"},
                   {"OpisNFZ", "OpisNFZ"},
                   {"WskZSMOPL", "ZSOMPL"},
                   {"ZSMOPL_ID", "ZSMOPL_ID"},
                   {"FAKTURA", "Faktura"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) { GridColumnDialog(grid, column); };
    DataList->ColumnsChanged();
}

TskDokumentyMagazynowe::~TskDokumentyMagazynowe() {
    if (Installed())
        Zarejestruj(false);
    DataSource->SetDataSet(nullptr);
}

void TskDokumentyMagazynowe::Zarejestruj(bool AZarejestruj) {
    const struct {
        TKvnComboBox* box;
        const char* opis;
        const char* wartosc;
    } pola[] = {{ORok, "OpisRoku", "WykazDokumentowMagazynuRok"},
                {OMiesiac, "OpisMiesiaca", "WykazDokumentowMagazynuMiesiac"},
                {Rejestr, "OpisRejestru", "WykazDokumentowMagazynuTyp"}};
    for (const auto& p : pola) {
        if (p.box == Rejestr && FWysylajacy > 0)
            continue;
        if (AZarejestruj)
            p.box->RegisterOpenDataObject(QString::fromLatin1(p.opis), QString::fromLatin1(p.wartosc),
                                          &FWarunki);
        else
            p.box->UnRegisterOpenDataObject(QString::fromLatin1(p.opis), &FWarunki);
    }
}

TKontekstWyboruDokumentuApteczki TKontekstWyboruDokumentuApteczki::ZArgumentow(const TKvnArgs& AArgs,
                                                                               QObject* AParam) {
    return {.Dokumenty = qobject_cast<TdmDokumentyMagazynowe*>(AParam),
            .Rejestry = AArgs.ArgsAsString(0),
            .Rok = AArgs.ArgsAsString(1),
            .Miesiac = AArgs.ArgsAsString(2),
            .Rejestr = AArgs.ArgsAsString(3),
            .RejestrStaly = AArgs.ArgsAsBoolean(4),
            .Firma = AArgs.ArgsAsInteger(5),
            .Wysylajacy = AArgs.ArgsAsInteger(6),
            .PokazBledy = AArgs.ArgsAsBoolean(7)};
}

void TskDokumentyMagazynowe::Install() {
    FInstalacja = true;
    const auto koniec = qScopeGuard([this] { FInstalacja = false; });
    const TKontekstWyboruDokumentuApteczki& kontekst = Kontekst<TKontekstWyboruDokumentuApteczki>();
    // 1.
    FWysylajacy = kontekst.Wysylajacy;
    FPokazBledy = kontekst.PokazBledy;
    if (!Installed()) {
        FdmDokumentyMagazynowe = kontekst.Dokumenty;
        if (FdmDokumentyMagazynowe)
            DataSource->SetDataSet(FdmDokumentyMagazynowe->WykazDokumentowMagazynu());
        Zarejestruj(true);
        if (FWysylajacy > 0) {
            FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuTyp_dokum"))
                ->SetAsString(QStringLiteral("MM-"));
        } else {
            const QStringList linie =
                kontekst.Rejestry.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
            Rejestr->SetLocalDictionary(linie);
            if (!linie.isEmpty())
                Rejestr->SetValue(linie.first().section(u'=', 0, 0));
        }
    }
    // 2.
    const int magazyn = FdmDokumentyMagazynowe ? FdmDokumentyMagazynowe->Magazyn : 0;
    if (FdmDokumentyMagazynowe)
        FdmDokumentyMagazynowe->WykazDokumentowMagazynu()->Close();
    // 3.
    Rejestr->setVisible(FWysylajacy <= 0);
    Numer->setVisible(FWysylajacy <= 0);
    if (FWysylajacy > 0) {
        FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuMagazyn"))->SetAsInteger(FWysylajacy);
        FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuZaklad_przyj"))->SetAsInteger(magazyn);
        FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuTylkoNiepobrane"))->SetAsBoolean(true);
        FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuTylkoZAkceptacja"))->SetAsBoolean(true);
        FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuTyp"))->SetAsString(QString());
    } else {
        FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuMagazyn"))->SetAsInteger(magazyn);
        FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuZaklad_przyj"))->SetAsInteger(0);
        FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuTylkoNiepobrane"))->SetAsBoolean(false);
        FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuTylkoZAkceptacja"))->SetAsBoolean(false);
        if (!kontekst.Rejestr.isEmpty())
            Rejestr->SetValue(kontekst.Rejestr);
        FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuTyp"))->SetAsString(Rejestr->Value());
    }
    // 4.
    const bool leki = FdmDokumentyMagazynowe && FdmDokumentyMagazynowe->TypMaterialu != u"M";
    const bool pz = FdmDokumentyMagazynowe && FdmDokumentyMagazynowe->Typ_dokum == u"PZ";
    for (const auto& [pole, widoczna] : {std::pair{"WskNFZ", leki && pz}, std::pair{"OpisNFZ", leki && pz},
                                         std::pair{"WskZSMOPL", leki}, std::pair{"ZSMOPL_ID", leki}})
        if (TKvnGridColumn* k = DataList->ColumnByFieldName(QString::fromLatin1(pole)))
            k->Visible = widoczna;
    DataList->ColumnsChanged();
    // 5.
    if (!kontekst.Rok.isEmpty())
        ORok->SetValue(kontekst.Rok);
    if (!kontekst.Miesiac.isEmpty())
        OMiesiac->SetValue(kontekst.Miesiac);
    FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuRok"))->SetAsString(ORok->Value());
    FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuMiesiac"))->SetAsString(OMiesiac->Value());
    Rejestr->SetReadOnly(kontekst.RejestrStaly);
    FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuFirma"))->SetAsInteger(kontekst.Firma);
    TkvnSeekForm::Install();
}

void TskDokumentyMagazynowe::OpenData(bool ARefresh) {
    if (!FdmDokumentyMagazynowe)
        return;
    TKvnClientDataSet* wykaz = FdmDokumentyMagazynowe->WykazDokumentowMagazynu();
    if (ARefresh && wykaz->Active()) {
        wykaz->Refresh();
        return;
    }
    FdmDokumentyMagazynowe->WykazDokumentowMagazynuOtworz(FWarunki);
}

void TskDokumentyMagazynowe::KvnTestForm() {
    TkvnSeekForm::KvnTestForm();
    if (TKvnGridColumn* k = DataList->ColumnByFieldName(QStringLiteral("FAKTURA"))) {
        const bool widoczna = FWysylajacy <= 0 && Rejestr->Value().contains(QStringLiteral("PZ;"));
        if (k->Visible != widoczna) {
            k->Visible = widoczna;
            DataList->ColumnsChanged();
        }
    }
}

bool TskDokumentyMagazynowe::SzukajNumeru(const QString& ATekst) {
    return SzukajNumeruDokumentu(DataSet(), *Numer, FKolorNumeru, ATekst);
}
