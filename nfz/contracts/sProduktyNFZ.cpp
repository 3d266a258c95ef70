#include "nfz/contracts/sProduktyNFZ.h"

#include "clinic/dmSwiadczenia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "nfz/contracts/dProduktyUmowy.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"

#include <QLabel>
#include <QLayout>

TskRokuNFZ::TskRokuNFZ(QWidget* parent)
    : TkvnSeekForm(parent), m_openDataObject(std::make_unique<TKvnOpenDataObject>()) {
    m_openDataObject->SetState(QStringLiteral("SZUKANIE"));
    CloseBeforeRefresh = true;
    Symbol = NowaEdycja(QStringLiteral("w &Symbolu"));
    Symbol->setObjectName(QStringLiteral("Symbol"));
    Nazwa = NowaEdycja(QStringLiteral("w &Nazwie"));
    Nazwa->setObjectName(QStringLiteral("Nazwa"));
    Aktywne = new TKvnComboBox(TopPanel);
    Aktywne->setObjectName(QStringLiteral("Aktywne"));
    Aktywne->SetLocalDictionary({QStringLiteral("T=Aktywne"), QStringLiteral("N=Nieaktywne")});
    Aktywne->OnChange = [this](QWidget* sender) { OnChange(sender); };
    DodajDoPanelu(QStringLiteral("Aktualne"), Aktywne);
    Rok = new TKvnComboBox(TopPanel);
    Rok->setObjectName(QStringLiteral("Rok"));
    Rok->OnChange = [this](QWidget* sender) { OnChange(sender); };
    DodajDoPanelu(QStringLiteral("Dotyczy roku"), Rok);
}

TskRokuNFZ::~TskRokuNFZ() {
    TKvnOpenDataObject* o = m_openDataObject.get();
    Symbol->UnRegisterOpenDataObject(QStringLiteral("Symbol"), o);
    Nazwa->UnRegisterOpenDataObject(QStringLiteral("Nazwa"), o);
    Aktywne->UnRegisterOpenDataObject(QStringLiteral("OpisAktywnosci"), o);
    Rok->UnRegisterOpenDataObject(QStringLiteral("OpisRoku"), o);
}

TKontekstRokuNFZ TKontekstRokuNFZ::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    return {AArgs.ArgsAsInteger(0)};
}

void TskRokuNFZ::UstawRok() {
    const int biezacy = KvnClock::Instance().Now().date().year();
    int rok = Kontekst<TKontekstRokuNFZ>().Rok;
    if (rok < 1)
        rok = biezacy;
    // The years of the dictionary "Lata" (from the first year of the system on), and the year
    // asked for when it lies outside them.
    QStringList lata;
    if (TKvnProgram* program = TKvnProgram::Current();
        program && program->Params.IsSection(QStringLiteral("Lata")))
        lata = program->Params.GetSection(QStringLiteral("Lata"));
    if (lata.isEmpty())
        for (int r = biezacy - 10; r <= biezacy + 1; ++r)
            lata << QStringLiteral("%1=%1").arg(r);
    if (!lata.contains(QStringLiteral("%1=%1").arg(rok))) {
        lata << QStringLiteral("%1=%1").arg(rok);
        std::sort(lata.begin(), lata.end());
    }
    Rok->SetLocalDictionary(lata);
    Rok->SetInit(QString::number(rok));
    Rok->SetValue(QString::number(rok));
    m_openDataObject->FieldByName(QStringLiteral("Rok"))->SetAsInteger(rok);
}

void TskRokuNFZ::Install() {
    const bool pierwsze = !Installed();
    TKvnOpenDataObject* o = m_openDataObject.get();
    if (pierwsze) {
        Symbol->RegisterOpenDataObject(QStringLiteral("Symbol"), o);
        Nazwa->RegisterOpenDataObject(QStringLiteral("Nazwa"), o);
        Aktywne->RegisterOpenDataObject(QStringLiteral("OpisAktywnosci"), QStringLiteral("Aktywne"), o);
        Rok->RegisterOpenDataObject(QStringLiteral("OpisRoku"), QStringLiteral("Rok"), o);
        o->FieldByName(QStringLiteral("Aktywne"))->SetAsString(QStringLiteral("T"));
        Aktywne->SetValue(QStringLiteral("T"));
        if (!RokPrzyKazdymOtwarciu())
            UstawRok();
    }
    TkvnSeekForm::Install();
    if (RokPrzyKazdymOtwarciu())
        UstawRok();
    OnChange(Rok);
}

TskProduktyNFZ::TskProduktyNFZ(QWidget* parent)
    : TskRokuNFZ(parent), m_dm(std::make_unique<TdmProduktyUmowy>()) {
    setWindowTitle(QStringLiteral("Produkty NFZ"));
    DataSource->SetDataSet(m_dm->Produkty_kontraktu());
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {
        {"KOD_PROD", "Kod produktu"}, {"NAZWA_PROD", "Nazwa produktu"}, {"WYROZNIK", "Wyr"}, {"ROK", "Rok"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
}

TskProduktyNFZ::~TskProduktyNFZ() {
    DataSource->SetDataSet(nullptr);
}

void TskProduktyNFZ::OpenData(bool ARefresh) {
    TKvnClientDataSet* produkty = m_dm->Produkty_kontraktu();
    if (!ARefresh || (SeekObject && !SeekText.isEmpty()) || !produkty->Active())
        m_dm->ProduktyKontraktuOtworz(*m_openDataObject);
    else
        produkty->Refresh();
}

TskSwiadczeniaNFZ::TskSwiadczeniaNFZ(QWidget* parent)
    : TskRokuNFZ(parent), m_dm(std::make_unique<TdmSwiadczenia>()) {
    setWindowTitle(QStringLiteral("Świadczenia NFZ"));
    DataSource->SetDataSet(m_dm->Swiadczenia());
    auto* podpowiedz =
        new QLabel(QStringLiteral("Wpisz potrzebne wartości do pola szukania i wciśnij ENTER. Znak % "
                                  "zastępuje dowolny ciąg znaków."),
                   this);
    podpowiedz->setObjectName(QStringLiteral("lblPodpowiedz"));
    podpowiedz->setWordWrap(true);
    if (QLayout* uklad = layout())
        if (auto* pionowy = qobject_cast<QBoxLayout*>(uklad))
            pionowy->insertWidget(0, podpowiedz);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"AKTYWNE", " "}, {"SYMBOL", "Symbol"}, {"NAZWA", "Nazwa świadczenia"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
}

TskSwiadczeniaNFZ::~TskSwiadczeniaNFZ() {
    DataSource->SetDataSet(nullptr);
}

void TskSwiadczeniaNFZ::OpenData(bool ARefresh) {
    TKvnClientDataSet* swiadczenia = m_dm->Swiadczenia();
    if (!ARefresh || (SeekObject && !SeekText.isEmpty()) || !swiadczenia->Active())
        m_dm->SwiadczeniaOtworz(*m_openDataObject);
    else
        swiadczenia->Refresh();
}
