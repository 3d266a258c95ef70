#include "clinic/sSwiadczenia.h"

#include "clinic/dmSwiadczenia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnDateTime.h"
#include "platform/data/KvnDataSource.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"

#include <optional>

namespace {

const QString kTytul = QStringLiteral("Wybór świadczeia NFZ");

} // namespace

TskSwiadczenia::TskSwiadczenia(QWidget* parent)
    : TkvnSeekForm(parent), m_dm(std::make_unique<TdmSwiadczenia>()),
      m_openDataObject(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(kTytul);
    DataSource->SetDataSet(m_dm->WykazSwiadczen());
    ResultKeyFieldName = QStringLiteral("KLUCZSWIADCZENIA");
    m_openDataObject->SetState(QStringLiteral("SZUKANIE"));
    RefreshOnActivate = false;
    CloseBeforeRefresh = true;

    const auto pole = [this](const QString& caption) {
        auto* check = new TKvnCheckBox(caption, TopPanel);
        check->setChecked(true);
        check->OnClick = [this](QWidget* sender) { OnChange(sender); };
        DodajDoPanelu({}, check);
        return check;
    };
    eSymbol = NowaEdycja(QStringLiteral("w &Symbolu"));
    eNazwa = NowaEdycja(QStringLiteral("w &Nazwie"));
    cbProdukt = new TKvnComboBox(TopPanel);
    cbProdukt->OnChange = [this](QWidget* sender) { OnChange(sender); };
    DodajDoPanelu(QStringLiteral("Produkt"), cbProdukt);
    chDlaZakladu = pole(QStringLiteral("Dla zakładu"));
    chTylkoPunkty = pole(QStringLiteral("Tylko z punktami"));
    chTylkoProduktyKontraktu = pole(QStringLiteral("Tylko produkty kontraktu NFZ"));

    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"SYMBOLSWIADCZENIA", "Symbol"},
                   {"Nazwa", "Nazwa"},
                   {"PUNKTY", "P-kty"},
                   {"WYROZNIK", "Wyr"},
                   {"OpisProduktu", "Produkt kontraktu NFZ"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
}

TskSwiadczenia::~TskSwiadczenia() {
    TKvnOpenDataObject* o = m_openDataObject.get();
    eSymbol->UnRegisterOpenDataObject(QStringLiteral("Symbol"), o);
    eNazwa->UnRegisterOpenDataObject(QStringLiteral("Nazwa"), o);
    cbProdukt->UnRegisterOpenDataObject(QStringLiteral("OpisProduktuKontraktu"), o);
    chDlaZakladu->UnRegisterOpenDataObject(QStringLiteral("DlaZakladu"), o);
    chTylkoPunkty->UnRegisterOpenDataObject(QStringLiteral("TylkoPunkty"), o);
    chTylkoProduktyKontraktu->UnRegisterOpenDataObject(QStringLiteral("TylkoProduktyKontraktu"), o);
}

bool TskSwiadczenia::Wybierz(QWidget* parent, const TVarRecsArray& args, TWybraneSwiadczenie& AWybrane) {
    QPointer<TskSwiadczenia> okno;
    QWidget* wlasciciel = parent ? parent->window() : nullptr;
    // The pick is read while the look-up stands: the window and its list go when it closes.
    std::optional<TWybraneSwiadczenie> wybor;
    const bool ok = OpenForm(okno, {.Args = args,
                                    .Modal = true,
                                    .DeleteAfterClose = true,
                                    .MasterForm = qobject_cast<TkvnForm*>(wlasciciel),
                                    .OnSetResult = [&wybor](QObject*, KvnDataSet* wynik) {
                                        if (MaWiersz(wynik))
                                            wybor = Wybrane(*wynik);
                                    }});
    ReleaseForm(okno);
    if (!ok || !wybor || wybor->Swiadczenie <= 0)
        return false;
    AWybrane = *wybor;
    return true;
}

TWybraneSwiadczenie TskSwiadczenia::Wybrane(const KvnDataSet& w) {
    TWybraneSwiadczenie s;
    s.Swiadczenie = w.FieldByName(QStringLiteral("KLUCZSWIADCZENIA")).AsInteger();
    s.Symbol = w.FieldByName(QStringLiteral("SYMBOLSWIADCZENIA")).AsString().trimmed();
    s.Nazwa = w.FieldByName(QStringLiteral("NAZWASWIADCZENIA")).AsString().trimmed();
    s.SchemKrotn = w.FieldByName(QStringLiteral("SCHEM_KROTN")).AsString().trimmed();
    s.Punkty = w.FieldByName(QStringLiteral("PUNKTY")).AsFloat();
    s.Produkt = w.FieldByName(QStringLiteral("KLUCZPRODUKTU")).AsInteger();
    s.Umowa = w.FieldByName(QStringLiteral("UMOWA")).AsInteger();
    s.Wyroznik = w.FieldByName(QStringLiteral("WYROZNIK")).AsInteger();
    return s;
}

TKontekstWyboruSwiadczen TKontekstWyboruSwiadczen::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    return {AArgs.ArgsAsInteger(1), AArgs.ArgsAsString(2),  AArgs.ArgsAsInteger(3),
            AArgs.ArgsAsString(4),  AArgs.ArgsAsBoolean(5), AArgs.ArgsAsString(6)};
}

void TskSwiadczenia::Install() {
    const auto& k = Kontekst<TKontekstWyboruSwiadczen>();
    TKvnOpenDataObject* o = m_openDataObject.get();
    if (!Installed()) {
        o->FieldByName(QStringLiteral("Aktywne"))->SetAsString(QStringLiteral("T"));
        eSymbol->RegisterOpenDataObject(QStringLiteral("Symbol"), o);
        eNazwa->RegisterOpenDataObject(QStringLiteral("Nazwa"), o);
        cbProdukt->RegisterOpenDataObject(QStringLiteral("OpisProduktuKontraktu"),
                                          QStringLiteral("ProduktKontraktu"), o);
        chDlaZakladu->RegisterOpenDataObject(QStringLiteral("DlaZakladu"), o);
        chTylkoPunkty->RegisterOpenDataObject(QStringLiteral("TylkoPunkty"), o);
        chTylkoProduktyKontraktu->RegisterOpenDataObject(QStringLiteral("TylkoProduktyKontraktu"), o);
        if (k.TakzeBezPunktow)
            chTylkoPunkty->setChecked(false);
    }
    o->FieldByName(QStringLiteral("zaklad"))->SetAsInteger(k.Zaklad);
    if (!k.NazwaZakladu.isEmpty())
        chDlaZakladu->setText(k.NazwaZakladu);
    o->FieldByName(QStringLiteral("StanNa"))->SetAsDateTime(KvnDays::ToDateTime(k.Dzien));
    o->FieldByName(QStringLiteral("TypJGP"))->SetAsInteger(0);
    if (!k.Symbol.isEmpty())
        o->FieldByName(QStringLiteral("Symbol"))->SetAsString(k.Symbol);
    setWindowTitle(k.Dopisek.isEmpty() ? kTytul : kTytul + QStringLiteral(" - ") + k.Dopisek);
    TkvnSeekForm::Install();
    OpenData(false);
}

void TskSwiadczenia::OpenData(bool ARefresh) {
    TKvnClientDataSet* wykaz = m_dm->WykazSwiadczen();
    if (ARefresh && SeekText.isEmpty() && wykaz->Active()) {
        wykaz->Refresh();
        return;
    }
    TKvnOpenDataObject& o = *m_openDataObject;
    // The choices are those of the other conditions: the product chosen is left out of them.
    const QString wybrany = o.FieldByName(QStringLiteral("ProduktKontraktu"))->AsString();
    o.FieldByName(QStringLiteral("ProduktKontraktu"))->SetAsString(QString());
    auto produkty = TdmDataBase::GlobalRequired().NewQuery();
    m_dm->WykazSwiadczenOtworz(o, produkty.get());
    QStringList wybory;
    bool jest = false;
    for (; !produkty->Eof(); produkty->Next()) {
        const QString kod = produkty->FieldByName(QStringLiteral("KOD_PROD")).AsString().trimmed();
        wybory << kod + u'=' + produkty->FieldByName(QStringLiteral("NAZWA_PROD")).AsString().trimmed();
        jest = jest || kod == wybrany;
    }
    cbProdukt->SetLocalDictionary(wybory);
    cbProdukt->SetValue(jest ? wybrany : QString());
    o.FieldByName(QStringLiteral("ProduktKontraktu"))->SetAsString(jest ? wybrany : QString());
    m_dm->WykazSwiadczenOtworz(o);
}
