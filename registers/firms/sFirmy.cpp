#include "registers/firms/sFirmy.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "platform/data/KvnDataSource.h"
#include "registers/firms/dmFirmy.h"
#include "registers/lookups/SzukanieRejestru.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"

#include <utility>

TskFirmy::TskFirmy(QWidget* parent)
    : TkvnSeekForm(parent), m_dmFirmy(std::make_unique<TdmFirmy>()),
      m_openDataObject(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Wybór firmy"));
    m_dmFirmy->Firmy()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"),
                                                               QStringLiteral("SZUKANIE"), true);
    DataSource->SetDataSet(m_dmFirmy->Firmy());
    m_openDataObject->SetState(QStringLiteral("SZUKANIE"));
    CloseBeforeRefresh = true;

    eNazwa = NowaEdycja(QStringLiteral("fragment &Nazwy firmy"));
    cbAktywna = ListaSzukania(*this, {QStringLiteral("T=Aktywna"), QStringLiteral("N=Nieaktywna")});
    DodajDoPanelu({}, cbAktywna);
    cbRodzaj =
        ListaSzukania(*this, {QStringLiteral("NIP=NIP"), QStringLiteral("REGON=REGON"),
                              QStringLiteral("IDENT=Identyfikator"), QStringLiteral("SKROT=Skrót nazwy")});
    DodajDoPanelu({}, cbRodzaj);
    ePozostale = NowaEdycja({});
    cbGrupa = ListaSzukania(*this);
    cbGrupa->SetDictionary(QStringLiteral("GrupyFirm"));
    DodajDoPanelu(QStringLiteral("Grupa"), cbGrupa);

    m_pola.Rejestruj(eNazwa, QStringLiteral("Nazwa"));
    m_pola.Rejestruj(cbRodzaj, QStringLiteral("OpisRodzaju"), QStringLiteral("Rodzaj"));
    m_pola.Rejestruj(ePozostale, QStringLiteral("Pozostale"));
    m_pola.Rejestruj(cbGrupa, QStringLiteral("OpisGrupy"), QStringLiteral("Grupa"));
    m_pola.Rejestruj(cbAktywna, QStringLiteral("OpisAktywnosci"), QStringLiteral("Aktywna"));
    cbAktywna->SetValue(QStringLiteral("T"));

    for (const auto& [pole, tytul] :
         {std::pair{"NAZWA", "Nazwa firmy"}, std::pair{"NIP", "NIP"}, std::pair{"REGON", "REGON"},
          std::pair{"IDENT", "Ident"}, std::pair{"SKROT", "Skrót"}, std::pair{"KOD_SWIADCZ", "Kod NFZ"},
          std::pair{"Adres", "Adres"}})
        DataList->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
}

TskFirmy::~TskFirmy() = default;

TKontekstWyboruFirmy TKontekstWyboruFirmy::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {AArgs.ArgsAsInteger(0), AArgs.ArgsAsString(1), qobject_cast<TKvnClientDataSet*>(AParam)};
}

void TskFirmy::Install() {
    if (!Installed()) {
        SetFormState(QStringLiteral("MEDYCYNA"), true);
        cbRodzaj->SetLocalDictionary(
            {QStringLiteral("NIP=NIP"), QStringLiteral("REGON=REGON"), QStringLiteral("IDENT=Identyfikator"),
             QStringLiteral("SKROT=Skrót nazwy"), QStringLiteral("KOD_SWIADCZ=Kod świadczeniodawcy NFZ"),
             QStringLiteral("AdrMiejscowosc=Miejscowość"), QStringLiteral("AdrUlica=Ulica"),
             QStringLiteral("Klucz=Identyfikator systemowy")});
        cbRodzaj->SetValue(QStringLiteral("NIP"));
        if (!Kontekst<TKontekstWyboruFirmy>().Grupa.trimmed().isEmpty()) {
            m_grupaFirm = Kontekst<TKontekstWyboruFirmy>().Grupa.trimmed();
            cbGrupa->SetValue(m_grupaFirm);
        }
    }
    TkvnSeekForm::Install();
    OstatnioWybranaFirma.clear();
    m_trybOtwarcia = Kontekst<TKontekstWyboruFirmy>().Tryb;
    const bool wspolnoty = m_trybOtwarcia == 1;
    setWindowTitle(wspolnoty             ? QStringLiteral("Wybór wspólnoty")
                   : m_trybOtwarcia == 2 ? QStringLiteral("Wybór podmiotu finansowego")
                                         : QStringLiteral("Wybór firmy"));
    m_openDataObject->FieldByName(QStringLiteral("Wspolnoty"))->SetAsBoolean(wspolnoty);
    m_openDataObject->FieldByName(QStringLiteral("BezWspolnot"))->SetAsBoolean(m_trybOtwarcia == 3);
    m_openDataObject->FieldByName(QStringLiteral("PodmiotyFinansowe"))->SetAsBoolean(m_trybOtwarcia == 2);
}

void TskFirmy::OpenData(bool ARefresh) {
    TKvnClientDataSet* firmy = m_dmFirmy->Firmy();
    if (ARefresh && firmy->Active()) {
        if (!m_aktywacja)
            firmy->Refresh();
        return;
    }
    if (SeekObject || !SeekText.isEmpty() || !firmy->Active())
        m_dmFirmy->FirmyOtworz(*m_openDataObject);
}

void TskFirmy::SetResult() {
    TKvnClientDataSet* firmy = m_dmFirmy->Firmy();
    if (!firmy->Active() || firmy->IsEmpty())
        return;
    const int klucz = firmy->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    if (klucz > 0)
        PrzekazWybor<TdmFirmy>(Kontekst<TKontekstWyboruFirmy>().Wywolujacy, klucz, &TdmFirmy::Firmy,
                               [](TdmFirmy& dm, int k) { dm.FirmyOtworz(k); });
    OstatnioWybranaFirma = firmy->FieldByName(QStringLiteral("NAZWA")).AsString();
}
