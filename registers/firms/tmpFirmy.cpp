#include "registers/firms/tmpFirmy.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/xml/XmlDocument.h"
#include "portal/dmTeleClient.h"
#include "registers/firms/UslugiFirm.h"
#include "registers/firms/dlgKontaBankowe.h"
#include "registers/firms/dmBRI.h"
#include "registers/firms/dmFirmy.h"
#include "registers/firms/sFirmy.h"
#include "registers/lookups/tXML.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dialogs/KvnGetDate.h"
#include "ui/forms/KvnRegisterActions.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool Edytowana(const TdmFirmy* dm) {
    return dm && dm->Firmy()->Active() && Edytowany(*dm->Firmy());
}

} // namespace

TfrmFirmyTemplate::TfrmFirmyTemplate(QWidget* parent) : TkvnEditForm(parent) {
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=KARTOTEKI\nPRAWO=FIRMY\nRODZAJ=F\n"));
    BudujStrone();
    BudujAkcje();
}

TfrmFirmyTemplate::~TfrmFirmyTemplate() {
    if (m_wlasnyModul)
        delete m_dmFirmy;
}

TdmFirmy* TfrmFirmyTemplate::dmFirmy() const {
    return m_dmFirmy;
}

TKvnDBEdit* TfrmFirmyTemplate::DodajEdycje(QFormLayout* layout, const QString& caption,
                                           const QString& column) {
    auto* edit = new TKvnDBEdit(tsOpis);
    edit->setObjectName(QStringLiteral("e") + column);
    edit->SetDataField(column);
    layout->addRow(caption, edit);
    m_edycje.insert(column.toUpper(), edit);
    return edit;
}

TKvnDBComboBox* TfrmFirmyTemplate::DodajListe(QWidget* parent, QFormLayout* layout, const QString& caption,
                                              const QString& column, const QString& dictionary,
                                              const QStringList& lines) {
    auto* lista = new TKvnDBComboBox(parent);
    lista->setObjectName(QStringLiteral("cb") + column);
    lista->SetDataField(column);
    if (dictionary.isEmpty())
        lista->SetLocalDictionary(lines);
    else
        lista->SetDictionary(dictionary);
    if (layout)
        layout->addRow(caption, lista);
    m_listy.insert(column.toUpper(), lista);
    return lista;
}

void TfrmFirmyTemplate::BudujStrone() {
    auto* mainLayout = static_cast<QHBoxLayout*>(MainPanel->layout());
    PageControl = new QTabWidget(MainPanel);
    mainLayout->insertWidget(0, PageControl, 1);
    tsOpis = new QWidget(PageControl);
    PageControl->addTab(tsOpis, QStringLiteral("Opis i adres firmy"));
    m_ukladOpisu = new QFormLayout(tsOpis);
    QFormLayout* f = m_ukladOpisu;
    DodajEdycje(f, QStringLiteral("Nazwa firmy"), QStringLiteral("NAZWA"));
    DodajEdycje(f, QStringLiteral("Skrót nazwy"), QStringLiteral("SKROT"));
    DodajEdycje(f, QStringLiteral("Identyfikator"), QStringLiteral("IDENT"));
    DodajEdycje(f, QStringLiteral("Regon"), QStringLiteral("REGON"));
    auto* wierszNip = new QWidget(tsOpis);
    auto* nip = new QHBoxLayout(wierszNip);
    nip->setContentsMargins(0, 0, 0, 0);
    auto* eNip = new TKvnDBEdit(wierszNip);
    eNip->setObjectName(QStringLiteral("eNIP"));
    eNip->SetDataField(QStringLiteral("NIP"));
    m_edycje.insert(QStringLiteral("NIP"), eNip);
    btnNip = new QToolButton(wierszNip);
    btnNip->setText(QStringLiteral("..."));
    btnNip->setPopupMode(QToolButton::InstantPopup);
    btnNip->hide();
    nip->addWidget(eNip, 1);
    nip->addWidget(btnNip);
    f->addRow(QStringLiteral("NIP"), wierszNip);
    m_wierszUeNip = new QWidget(tsOpis);
    auto* ue = new QHBoxLayout(m_wierszUeNip);
    ue->setContentsMargins(0, 0, 0, 0);
    auto* ueNip = new TKvnDBEdit(m_wierszUeNip);
    ueNip->SetDataField(QStringLiteral("UE_NIP"));
    // The country from its dictionary, or typed as its code.
    TKvnDBComboBox* ueKrajLista =
        DodajListe(m_wierszUeNip, nullptr, {}, QStringLiteral("UE_KRAJ"), QStringLiteral("UE_KRAJ"));
    auto* ueKraj = new TKvnDBEdit(m_wierszUeNip);
    ueKraj->SetDataField(QStringLiteral("UE_KRAJ"));
    ueKraj->setMaximumWidth(40);
    ue->addWidget(ueNip, 1);
    ue->addWidget(new QLabel(QStringLiteral("Kraj"), m_wierszUeNip));
    ue->addWidget(ueKrajLista);
    ue->addWidget(ueKraj);
    m_edycje.insert(QStringLiteral("UE_NIP"), ueNip);
    m_edycje.insert(QStringLiteral("UE_KRAJ"), ueKraj);
    f->addRow(QStringLiteral("Euro NIP"), m_wierszUeNip);
    DodajEdycje(f, QStringLiteral("Nazwa oficjalna"), QStringLiteral("NAZWA1"));
    DodajEdycje(f, QString(), QStringLiteral("NAZWA2"));
    DodajEdycje(f, QString(), QStringLiteral("NAZWA3"));
    DodajEdycje(f, QStringLiteral("Kraj"), QStringLiteral("ADRKRAJ"));
    DodajEdycje(f, QStringLiteral("Województwo"), QStringLiteral("ADRWOJEWODZTWO"));
    DodajEdycje(f, QStringLiteral("Gmina"), QStringLiteral("ADRGMINA"));
    DodajEdycje(f, QStringLiteral("Powiat"), QStringLiteral("ADRPOWIAT"));
    DodajEdycje(f, QStringLiteral("Kod pocztowy"), QStringLiteral("ADRKODPOCZTOWY"));
    DodajEdycje(f, QStringLiteral("Miejscowość"), QStringLiteral("ADRMIEJSCOWOSC"));
    DodajEdycje(f, QStringLiteral("Ulica"), QStringLiteral("ADRULICA"));
    DodajEdycje(f, QStringLiteral("Dom / lokal"), QStringLiteral("ADRDOM"));
    DodajEdycje(f, QString(), QStringLiteral("ADRLOKAL"));
    DodajListe(tsOpis, f, QStringLiteral("Grupa"), QStringLiteral("GRUPA"), QStringLiteral("GrupyFirm"));
}

void TfrmFirmyTemplate::BudujAkcje() {
    m_akcje = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .New = [this] { m_dmFirmy->SetKluczFirmy(0); },
            .Search =
                [this] {
                    OpenForm(SkFirmy, {.Kontekst = TKontekstWyboruFirmy{.Wywolujacy = m_dmFirmy->Firmy()},
                                       .MasterForm = this});
                    return SkFirmy.data();
                },
            .Save = [this] { m_dmFirmy->FirmyZapisz(); },
            .AfterSave = [this] { NaZapisNowej(); },
            .Cancel = [this] { m_dmFirmy->FirmyAnuluj(); },
            // Only a new firm ends a modal window on cancel: an existing one stays open.
            .CancelEndsModal = [this] { return m_nowaFirma; },
            .Delete = [this] { m_dmFirmy->FirmyUsun(); },
            .Clear = [this] { m_dmFirmy->FirmyWyczysc(); },
        },
        TKvnRegisterActions::Options{.NewCaption = "&Nowa",
                                     .NewNeedsRight = true,
                                     .DeleteStates = "!WPORTALU\n",
                                     .DeleteQuestion = "Czy usunąć dane firmy z systemu ?",
                                     .MenuTitle = "Firma",
                                     .Items = {{{"&Nowa firma"},
                                                {"&Szukaj firmę"},
                                                {"&Zapisz zmiany"},
                                                {"&Anuluj zmiany"},
                                                {"Usuń", "Usuń firmę z systemu"},
                                                {"Wyczyść formatkę"}}}});
    m_akcje->SetEntryField(PageControl, tsOpis, Edycja(QStringLiteral("NAZWA")));
    m_akcje->Publish(actNowa, actSzukaj, actZapisz, actAnuluj, actUsun, actWyczysc);

    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnAction>(list, caption, states);
    };
    actFirmaDoSerwera =
        akcja(QStringLiteral("Zarejestruj firmę na serwerze"),
              QStringLiteral("[FORM]\n!EDIT\nISDATA\n!WPORTALU\nJESTNIP\nPORTAL\n[USER]\nNEW\n"));
    actFirmaDoSerwera->OnExecute = [this](QObject*) { FirmaDoSerwera(); };
    actIdentTarselFirmy = akcja(QStringLiteral("Identyfikator partnera portalu"),
                                QStringLiteral("[FORM]\n!EDIT\nISDATA\nWPORTALU\nPORTAL\n[USER]\nNEW\n"));
    actIdentTarselFirmy->OnExecute = [this](QObject*) {
        ShowMsg(QStringLiteral("Identyfikator : ") + EncodeNumber(m_dmFirmy->KluczFirmy()));
    };
    // The portal actions show only where the settings name the portal's server (state PORTAL).
    for (TKvnAction* a : {actFirmaDoSerwera, actIdentTarselFirmy}) {
        a->AlterVisible = true;
        a->setVisible(false);
    }

    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    for (TKvnAction* a : {actFirmaDoSerwera, actIdentTarselFirmy}) {
        auto* button = new TKvnBitBtn(a->text(), TopCategoryPanelGroup);
        button->SetKvnAction(a);
        button->setVisible(false);
        layout->addWidget(button);
    }
}

TKontekstFirmy TKontekstFirmy::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {AArgs.ArgsAsInteger(0), AArgs.ArgsAsString(1), qobject_cast<TdmFirmy*>(AParam)};
}

void TfrmFirmyTemplate::Install() {
    const TKontekstFirmy& kontekst = Kontekst<TKontekstFirmy>();
    if (!Installed()) {
        m_dmFirmy = kontekst.Firmy;
        m_firmyZewnetrzne = m_dmFirmy != nullptr;
        if (!m_dmFirmy) {
            m_dmFirmy = new TdmFirmy();
            m_wlasnyModul = true;
            m_dmFirmy->PobranieDlaNipRegon = true;
        }
        for (TKvnDBEdit* edit : m_edycje)
            edit->SetDataSource(m_dmFirmy->srcFirmy());
        for (TKvnDBComboBox* lista : m_listy)
            lista->SetDataSource(m_dmFirmy->srcFirmy());
        SetFormState(QStringLiteral("VORN"), TdmFirmy::BazaVORN());
    }
    TkvnEditForm::Install();
    if (m_firmyZewnetrzne || ModalForm()) {
        m_akcje->SetBrowsingVisible(false);
        actUsun->setVisible(false);
    }
    if (ModalForm() && !Edytowana(m_dmFirmy)) {
        m_dmFirmy->SetKluczFirmy(kontekst.Firma);
        const QString grupa = kontekst.Grupa.trimmed();
        if (!grupa.isEmpty() && Edytowana(m_dmFirmy))
            m_dmFirmy->Firmy()->FieldByName(QStringLiteral("GRUPA")).SetAsString(grupa);
    }
    m_nowaFirma = m_dmFirmy->Firmy()->Active() && m_dmFirmy->Firmy()->State() == KvnDataSetState::Insert;
    KluczNowejFirmy = 0;
}

void TfrmFirmyTemplate::FormCleanup() {
    TkvnEditForm::FormCleanup();
    if (m_firmyZewnetrzne)
        return;
    if (m_dmFirmy)
        m_dmFirmy->FirmyWyczysc();
    ReleaseForm(SkFirmy);
}

void TfrmFirmyTemplate::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    const TKvnClientDataSet* firmy = m_dmFirmy ? m_dmFirmy->Firmy() : nullptr;
    const bool dane = m_akcje->TestStates(SkFirmy && SkFirmy->isVisible(), firmy);
    SetFormState(QStringLiteral("PORTAL"), TdmTeleClient::Skonfigurowany());
    const TKvnDBEdit* nip = Edycja(QStringLiteral("NIP"));
    const TKvnDBEdit* regon = Edycja(QStringLiteral("REGON"));
    SetFormState(QStringLiteral("JESTNIP"), firmy && nip && BezKresekISpacji(nip->text()).size() == 10);
    SetFormState(QStringLiteral("JESTREGON"), firmy && regon && regon->text().size() == 9);
    SetFormState(
        QStringLiteral("WPORTALU"),
        dane && const_cast<TKvnClientDataSet*>(firmy)->FieldByName(QStringLiteral("PORTAL")).AsInteger() > 0);
    const bool mozna =
        GetFormState(QStringLiteral("CANEDIT")) && dane && GetUserState(QStringLiteral("EDIT"));
    for (TKvnDBEdit* edit : m_edycje)
        edit->SetReadOnly(!mozna);
    for (TKvnDBComboBox* lista : m_listy)
        lista->SetReadOnly(!mozna);
}

void TfrmFirmyTemplate::NaZapisNowej() {
    if (!ModalForm() || !m_nowaFirma)
        return;
    KluczNowejFirmy = m_dmFirmy->KluczFirmy();
    if (OnSetResult())
        OnSetResult()(this, m_dmFirmy->Firmy());
    SetModalResult(mrOK);
}

void TfrmFirmyTemplate::FirmaDoSerwera() {
    if (!Question(QStringLiteral("Czy zarejestrować firmę na serwerze ?")))
        return;
    auto klient = std::make_unique<TdmTeleClient>();
    // The portal is asked first and its key recorded afterwards in a transaction of its own, so
    // that a failed save never hides a firm the portal already holds: a retry asks again.
    const int portal = klient->FirmaVorn(m_dmFirmy->KluczFirmy(),
                                         m_dmFirmy->Firmy()->FieldByName(QStringLiteral("NIP")).AsString());
    if (portal == 0)
        throw EKvnError(klient->OstatniBlad());
    WTransakcji(this, [&] {
        m_dmFirmy->Firmy()->Edit();
        m_dmFirmy->Firmy()->FieldByName(QStringLiteral("PORTAL")).SetAsInteger(portal);
        m_dmFirmy->FirmyZapisz();
    });
    ShowMsg(QStringLiteral("Firmę zarejestrowano na serwerze"));
}

// --- NIP checks and REGON ------------------------------------------------------------------------

void TfrmFirmyTemplate::SprawdzenieNipPrzegladarka() {
    PokazWPrzegladarce(UslugiFirm::Ustawienie(QStringLiteral("NIP_STRONA")),
                       BezKresekISpacji(m_dmFirmy->Firmy()->FieldByName(QStringLiteral("NIP")).AsString()),
                       QString());
}

void TfrmFirmyTemplate::SprawdzenieNip() {
    ShowMsg(
        m_dmFirmy->SprawdzenieNIPNaDzis(m_dmFirmy->Firmy()->FieldByName(QStringLiteral("NIP")).AsString()));
}

void TfrmFirmyTemplate::SprawdzenieNipNaDzien() {
    const QDate dzien = AskForDate(QDate::currentDate(), QDate::currentDate());
    if (!dzien.isValid())
        throw EKvnAbort();
    ShowMsg(m_dmFirmy->SprawdzenieNIPNaDzien(
        m_dmFirmy->Firmy()->FieldByName(QStringLiteral("NIP")).AsString(), dzien));
}

void TfrmFirmyTemplate::PodatnikNIP(const QDate& ADate) {
    m_dmFirmy->RP_NIP(m_dmFirmy->KluczFirmy(),
                      m_dmFirmy->Firmy()->FieldByName(QStringLiteral("NIP")).AsString(), ADate);
    QPointer<TdlgKontaBankowe> dialog;
    ExecuteDialog(dialog, TKontekstKontBankowych{.Dzien = ADate, .Firmy = m_dmFirmy});
}

void TfrmFirmyTemplate::PodatnikNIPKonto(const QDate& ADate, const QString& AKonto) {
    m_dmFirmy->RP_NIPKonto(m_dmFirmy->KluczFirmy(),
                           m_dmFirmy->Firmy()->FieldByName(QStringLiteral("NIP")).AsString(), AKonto, ADate);
    const bool przypisane =
        m_dmFirmy->RP_Dane().ReadAsString(QStringLiteral("Ogolne"), QStringLiteral("accountAssigned")) ==
        QLatin1String("TAK");
    ShowMsg(QStringLiteral("Konto bankowe ") + FormatujNumerKonta(AKonto) + QStringLiteral("\n\r") +
            (przypisane ? QStringLiteral("JEST przypisane do firmy")
                        : QStringLiteral("NIE JEST przypisane do firmy")));
}

void TfrmFirmyTemplate::PobierzDaneRegon() {
    const QString tekst = DaneRegonWgNip(m_dmFirmy->Firmy()->FieldByName(QStringLiteral("NIP")).AsString());
    if (tekst.trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("Brak danych"));
        return;
    }
    if (PokazTekstXML(tekst, true, QStringLiteral("Uzupełnij dane firmy")) && ZaznaczenieCheckBoxa)
        UzupelnijZRegonu(*m_dmFirmy->Firmy(), tekst, false);
}

void TfrmFirmyTemplate::PobierzDanePelnyRegon() {
    const QString tekst =
        PelneDaneRegonWgRegon(m_dmFirmy->Firmy()->FieldByName(QStringLiteral("REGON")).AsString().trimmed());
    if (tekst.trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("Brak danych"));
        return;
    }
    if (PokazTekstXML(tekst, true, QStringLiteral("Uzupełnij dane firmy")) && ZaznaczenieCheckBoxa)
        UzupelnijZRegonu(*m_dmFirmy->Firmy(), tekst, true);
}

void TfrmFirmyTemplate::UzupelnijZRegonu(KvnDataSet& AFirma, const QString& AXml, bool APelnyRaport) {
    const XmlDocument dokument = XmlDocument::Parse(AXml.toUtf8());
    const auto element = [&dokument](const QString& name) {
        const XmlNode node =
            dokument.Root().LocalName() == name ? dokument.Root() : dokument.Root().FindDescendant(name);
        return node ? node.Text().trimmed() : QString();
    };
    // The first non-empty element of the list.
    const auto pierwszy = [&element](const char* names) {
        for (const QString& name : QString::fromLatin1(names).split(u',')) {
            const QString value = element(name.trimmed());
            if (!value.isEmpty())
                return value;
        }
        return QString();
    };
    const auto kod = [](QString value) {
        if (!value.isEmpty() && !value.contains(u'-') && value.size() > 2)
            value.insert(2, u'-');
        return value;
    };
    if (!Edytowany(AFirma))
        AFirma.Edit();
    const auto wypelnij = [&AFirma](const char* pole, const QString& value) {
        KvnField& field = AFirma.FieldByName(QString::fromLatin1(pole));
        const QString obecna = field.AsString().trimmed();
        if ((!obecna.isEmpty() && obecna != QLatin1String("-")) || value.isEmpty())
            return;
        field.SetAsString(field.Size() > 0 ? value.left(field.Size()) : value);
    };
    // REGON holds the 9-digit number, which begins a local unit's 14-digit one; the cut does not
    // rest on the column's width, which an upgrade may have had to leave wider.
    const auto regon9 = [](const QString& value) { return value.left(9); };
    if (!APelnyRaport) {
        wypelnij("NAZWA", element(QStringLiteral("Nazwa")));
        wypelnij("ADRWOJEWODZTWO", element(QStringLiteral("Wojewodztwo")));
        wypelnij("ADRPOWIAT", element(QStringLiteral("Powiat")));
        wypelnij("ADRGMINA", element(QStringLiteral("Gmina")));
        wypelnij("ADRMIEJSCOWOSC", element(QStringLiteral("Miejscowosc")));
        wypelnij("ADRKODPOCZTOWY", kod(element(QStringLiteral("KodPocztowy"))));
        wypelnij("ADRULICA", element(QStringLiteral("Ulica")));
        wypelnij("REGON14", element(QStringLiteral("Regon")));
        wypelnij("REGON", regon9(element(QStringLiteral("Regon"))));
        return;
    }
    const auto adres = [&pierwszy](const char* suffix) {
        const QString s = QString::fromLatin1(suffix);
        return pierwszy(QStringLiteral("lokpraw_%1,praw_%1,fiz_%1,lokfiz_%1").arg(s).toLatin1().constData());
    };
    wypelnij("NIP", pierwszy("lokpraw_nip,praw_nip,fiz_nip"));
    QString nazwa = pierwszy("lokpraw_nazwa,praw_nazwa,fiz_nazwa,lokfiz_nazwa");
    if (nazwa.isEmpty())
        nazwa = element(QStringLiteral("fiz_nazwisko")) + u' ' + element(QStringLiteral("fiz_imie1")) + u' ' +
                element(QStringLiteral("fiz_imie2"));
    wypelnij("NAZWA", nazwa.trimmed().isEmpty() ? QString() : nazwa);
    wypelnij("ADRWOJEWODZTWO", adres("adSiedzWojewodztwo_Nazwa"));
    wypelnij("ADRPOWIAT", adres("adSiedzPowiat_Nazwa"));
    wypelnij("ADRGMINA", adres("adSiedzGmina_Nazwa"));
    wypelnij("ADRPOCZTA", adres("adSiedzMiejscowoscPoczty_Nazwa"));
    wypelnij("ADRMIEJSCOWOSC", adres("adSiedzMiejscowosc_Nazwa"));
    wypelnij("ADRKODPOCZTOWY", kod(adres("adSiedzKodPocztowy")));
    wypelnij("ADRULICA", adres("adSiedzUlica_Nazwa"));
    wypelnij("ADRDOM", adres("adSiedzNumerNieruchomosci"));
    wypelnij("ADRLOKAL", adres("adSiedzNumerLokalu"));
    wypelnij("ADRTELEFON", pierwszy("praw_numerTelefonu,fiz_numerTelefonu,fizC_numerTelefonu"));
    wypelnij("KORMAIL", pierwszy("praw_adresEmail,praw_adresEmail2,fiz_adresEmail"));
    wypelnij("REGON14", pierwszy("lokpraw_regon14,praw_regon14,lokfiz_regon14"));
    wypelnij("REGON", regon9(pierwszy("praw_regon14,fiz_regon9,lokfiz_regon9,lokfiz_regon14")));
}
