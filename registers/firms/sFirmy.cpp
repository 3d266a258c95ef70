#include "registers/firms/sFirmy.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "platform/data/KvnDataSource.h"
#include "registers/firms/dmFirmy.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"

#include <QHBoxLayout>
#include <QLabel>

TskFirmy::TskFirmy(QWidget* parent)
    : TkvnSeekForm(parent), m_dmFirmy(std::make_unique<TdmFirmy>()),
      m_openDataObject(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Wybór firmy"));
    m_dmFirmy->Firmy()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"),
                                                               QStringLiteral("SZUKANIE"), true);
    DataSource->SetDataSet(m_dmFirmy->Firmy());
    m_openDataObject->SetState(QStringLiteral("SZUKANIE"));
    CloseBeforeRefresh = true;

    auto* top = static_cast<QHBoxLayout*>(TopPanel->layout());
    int pozycja = 0;
    const auto dodaj = [&](const QString& caption, QWidget* control) {
        if (!caption.isEmpty())
            top->insertWidget(pozycja++, new QLabel(caption, TopPanel));
        top->insertWidget(pozycja++, control);
    };
    const auto klawisze = [this](TKvnEdit* edit) {
        edit->OnKeyDown = [this](QWidget* sender, int& key, Qt::KeyboardModifiers shift) {
            OnKeyDown(sender, key, shift);
        };
        edit->OnExit = [this](QWidget* sender) { OnExit(sender); };
    };
    const auto lista = [this](const QStringList& lines) {
        auto* combo = new TKvnComboBox(TopPanel);
        if (!lines.isEmpty())
            combo->SetLocalDictionary(lines);
        combo->OnChange = [this](QWidget* sender) { OnChange(sender); };
        return combo;
    };
    eNazwa = new TKvnEdit(TopPanel);
    klawisze(eNazwa);
    dodaj(QStringLiteral("fragment &Nazwy firmy"), eNazwa);
    cbAktywna = lista({QStringLiteral("T=Aktywna"), QStringLiteral("N=Nieaktywna")});
    dodaj({}, cbAktywna);
    cbRodzaj = lista({QStringLiteral("NIP=NIP"), QStringLiteral("REGON=REGON"),
                      QStringLiteral("IDENT=Identyfikator"), QStringLiteral("SKROT=Skrót nazwy")});
    dodaj({}, cbRodzaj);
    ePozostale = new TKvnEdit(TopPanel);
    klawisze(ePozostale);
    dodaj({}, ePozostale);
    cbGrupa = lista({});
    cbGrupa->SetDictionary(QStringLiteral("GrupyFirm"));
    dodaj(QStringLiteral("Grupa"), cbGrupa);

    eNazwa->RegisterOpenDataObject(QStringLiteral("Nazwa"), m_openDataObject.get());
    cbRodzaj->RegisterOpenDataObject(QStringLiteral("OpisRodzaju"), QStringLiteral("Rodzaj"),
                                     m_openDataObject.get());
    ePozostale->RegisterOpenDataObject(QStringLiteral("Pozostale"), m_openDataObject.get());
    cbGrupa->RegisterOpenDataObject(QStringLiteral("OpisGrupy"), QStringLiteral("Grupa"),
                                    m_openDataObject.get());
    cbAktywna->RegisterOpenDataObject(QStringLiteral("OpisAktywnosci"), QStringLiteral("Aktywna"),
                                      m_openDataObject.get());
    cbAktywna->SetValue(QStringLiteral("T"));

    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"NAZWA", "Nazwa firmy"}, {"NIP", "NIP"},     {"REGON", "REGON"},
                   {"IDENT", "Ident"},       {"SKROT", "Skrót"}, {"KOD_SWIADCZ", "Kod NFZ"},
                   {"Adres", "Adres"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
}

TskFirmy::~TskFirmy() {
    eNazwa->UnRegisterOpenDataObject(QStringLiteral("Nazwa"), m_openDataObject.get());
    cbRodzaj->UnRegisterOpenDataObject(QStringLiteral("OpisRodzaju"), m_openDataObject.get());
    ePozostale->UnRegisterOpenDataObject(QStringLiteral("Pozostale"), m_openDataObject.get());
    cbGrupa->UnRegisterOpenDataObject(QStringLiteral("OpisGrupy"), m_openDataObject.get());
    cbAktywna->UnRegisterOpenDataObject(QStringLiteral("OpisAktywnosci"), m_openDataObject.get());
}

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
    if (klucz > 0) {
        if (TKvnClientDataSet* wywolujacy = Kontekst<TKontekstWyboruFirmy>().Wywolujacy) {
            if (auto* dm = qobject_cast<TdmFirmy*>(wywolujacy->parent()); dm && dm->Firmy() == wywolujacy)
                dm->FirmyOtworz(klucz);
            else
                TdmFirmy::OtworzWZbiorze(*wywolujacy, klucz);
        }
    }
    OstatnioWybranaFirma = firmy->FieldByName(QStringLiteral("NAZWA")).AsString();
}
