#include "stores/sDokumentyDlaMagazynuTypu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/data/KvnDataSource.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"

#include <QRegularExpression>
#include <QScopeGuard>

TskDokumentyDlaMagazynuTypu::TskDokumentyDlaMagazynuTypu(QWidget* parent) : TkvnSeekForm(parent) {
    setWindowTitle(QStringLiteral("Wybór dokumentu"));
    FWarunki.SetState(QStringLiteral("SZUKANIE"));
    const auto pole = [this](const char* nazwa, const char* etykieta) {
        auto* box = new TKvnComboBox(TopPanel);
        box->setObjectName(QString::fromLatin1(nazwa));
        // Boxes set while the window is installed do not search by themselves.
        box->OnChange = [this](QWidget* sender) {
            if (!FInstalacja)
                OnChange(sender);
        };
        DodajDoPanelu(QString::fromUtf8(etykieta), box);
        return box;
    };
    Rejestr = pole("Rejestr", "Rejestr");
    Magazyny = pole("Magazyny", "Magazyn");
    ORok = pole("ORok", "Rok");
    ORok->SetDictionary(QStringLiteral("Lata"));
    OMiesiac = pole("OMiesiac", "Miesiąc");
    OMiesiac->SetDictionary(QStringLiteral("Miesiace"));
    Numer = new TKvnEdit(TopPanel);
    Numer->setObjectName(QStringLiteral("Numer"));
    Numer->JumpOnReturn = false;
    DodajDoPanelu(QStringLiteral("&Numer"), Numer);
    FKolorNumeru = Numer->palette();
    connect(Numer, &QLineEdit::textEdited, this, [this] { SzukajNumeru(); });
    // Enter in the number goes on to the list when it has a row.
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
                   {"FAKTURA", "Faktura"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataList->ColumnsChanged();
}

TskDokumentyDlaMagazynuTypu::~TskDokumentyDlaMagazynuTypu() {
    if (Installed())
        Zarejestruj(false);
    DataSource->SetDataSet(nullptr);
}

void TskDokumentyDlaMagazynuTypu::Zarejestruj(bool AZarejestruj) {
    const struct {
        TKvnComboBox* box;
        const char* opis;
        const char* wartosc;
    } pola[] = {{ORok, "OpisRoku", "WykazDokumentowMagazynuRok"},
                {OMiesiac, "OpisMiesiaca", "WykazDokumentowMagazynuMiesiac"},
                {Rejestr, "OpisRejestru", "WykazDokumentowMagazynuTyp"},
                {Magazyny, "OpisMagazynu", "WykazDokumentowMagazynuMagazyn"}};
    for (const auto& p : pola) {
        if (AZarejestruj)
            p.box->RegisterOpenDataObject(QString::fromLatin1(p.opis), QString::fromLatin1(p.wartosc),
                                          &FWarunki);
        else
            p.box->UnRegisterOpenDataObject(QString::fromLatin1(p.opis), &FWarunki);
    }
}

TKontekstWyboruDokumentuMagazynowego TKontekstWyboruDokumentuMagazynowego::ZArgumentow(const TKvnArgs& AArgs,
                                                                                       QObject* AParam) {
    return {qobject_cast<TdmDokumentyMagazynowe*>(AParam),
            AArgs.ArgsAsString(0),
            AArgs.ArgsAsString(1),
            AArgs.ArgsAsInteger(2),
            AArgs.ArgsAsInteger(3),
            AArgs.ArgsAsString(4),
            AArgs.ArgsAsInteger(5)};
}

void TskDokumentyDlaMagazynuTypu::Install() {
    const TKontekstWyboruDokumentuMagazynowego& kontekst = Kontekst<TKontekstWyboruDokumentuMagazynowego>();
    FInstalacja = true;
    const auto koniec = qScopeGuard([this] { FInstalacja = false; });
    if (!Installed()) {
        FdmDokumentyMagazynowe = kontekst.DokumentyMagazynowe;
        if (FdmDokumentyMagazynowe)
            DataSource->SetDataSet(FdmDokumentyMagazynowe->WykazDokumentowMagazynu());
        Zarejestruj(true);
        const auto slownik = [](TKvnComboBox* box, const QString& tekst) {
            const QStringList linie =
                tekst.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
            box->SetLocalDictionary(linie);
            if (!linie.isEmpty())
                box->SetValue(linie.first().section(u'=', 0, 0));
        };
        slownik(Rejestr, kontekst.Rejestry);
        slownik(Magazyny, kontekst.Magazyny);
    }
    if (!kontekst.Rejestr.isEmpty())
        Rejestr->SetValue(kontekst.Rejestr);
    if (kontekst.Rok > 0)
        ORok->SetValue(QString::number(kontekst.Rok));
    if (kontekst.Miesiac > 0)
        OMiesiac->SetValue(QString::number(kontekst.Miesiac));
    // The boxes write their values into the conditions as they are set; the firm is the caller's.
    FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuTyp"))->SetAsString(Rejestr->Value());
    FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuMagazyn"))->SetAsInteger(Magazyny->IValue());
    FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuRok"))->SetAsString(ORok->Value());
    FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuMiesiac"))->SetAsString(OMiesiac->Value());
    TKvnOpenDataField* firma = FWarunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuFirma"));
    if (kontekst.Firma != firma->AsInteger()) {
        firma->SetAsInteger(kontekst.Firma);
        if (FdmDokumentyMagazynowe)
            FdmDokumentyMagazynowe->WykazDokumentowMagazynu()->Close();
    }
    TkvnSeekForm::Install();
}

void TskDokumentyDlaMagazynuTypu::OpenData(bool ARefresh) {
    if (!FdmDokumentyMagazynowe)
        return;
    TKvnClientDataSet* wykaz = FdmDokumentyMagazynowe->WykazDokumentowMagazynu();
    if (ARefresh && wykaz->Active()) {
        wykaz->Refresh();
        return;
    }
    FdmDokumentyMagazynowe->WykazDokumentowMagazynuOtworz(FWarunki);
}

void TskDokumentyDlaMagazynuTypu::KvnTestForm() {
    TkvnSeekForm::KvnTestForm();
    // Invoices come with receipts: the column is there for the receipt registers only.
    if (TKvnGridColumn* k = DataList->ColumnByFieldName(QStringLiteral("FAKTURA"))) {
        const bool widoczna =
            Rejestr->Value().trimmed().startsWith(QStringLiteral("PZ"), Qt::CaseInsensitive);
        if (k->Visible != widoczna) {
            k->Visible = widoczna;
            DataList->ColumnsChanged();
        }
    }
}

bool SzukajNumeruDokumentu(KvnDataSet* AWykaz, QLineEdit& ANumer, const QPalette& AKolor,
                           const QString& ATekst) {
    const QString tekst = ATekst.trimmed();
    bool jest = tekst.isEmpty();
    if (!jest && AWykaz && AWykaz->Active()) {
        const int biezacy = AWykaz->RecNo();
        for (AWykaz->First(); !AWykaz->Eof(); AWykaz->Next()) {
            if (AWykaz->FieldByName(QStringLiteral("nr_dokum_trim"))
                    .AsString()
                    .trimmed()
                    .startsWith(tekst, Qt::CaseInsensitive)) {
                jest = true;
                break;
            }
        }
        if (!jest)
            AWykaz->SetRecNo(biezacy);
    }
    QPalette kolor = AKolor;
    if (!jest)
        kolor.setColor(QPalette::Text, Qt::red);
    ANumer.setPalette(kolor);
    return jest;
}

void TskDokumentyDlaMagazynuTypu::SzukajNumeru() {
    SzukajNumeruDokumentu(DataSet(), *Numer, FKolorNumeru, Numer->text());
}
