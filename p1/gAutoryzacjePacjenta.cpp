#include "p1/gAutoryzacjePacjenta.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnDbFunc.h"
#include "p1/dE_autoryzacja.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/grid/KvnDBGrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

QCheckBox* Kanal(const char* tekst, const char* nazwa, QWidget* rodzic, QVBoxLayout* uklad) {
    auto* c = new QCheckBox(QString::fromUtf8(tekst), rodzic);
    c->setObjectName(QString::fromLatin1(nazwa));
    // The boxes say what P1 reported; the user does not tick them.
    c->setAttribute(Qt::WA_TransparentForMouseEvents);
    c->setFocusPolicy(Qt::NoFocus);
    uklad->addWidget(c);
    return c;
}

} // namespace

TdlgAutoryzacjePacjenta::TdlgAutoryzacjePacjenta(QWidget* parent)
    : TdlgDialogs(parent), m_dm(std::make_unique<TdmE_autoryzacja>()),
      m_opiekun(std::make_unique<TdmPacjenci>()) {
    setWindowTitle(QStringLiteral("Autoryzacje pacjenta"));
    resize(720, 560);
    auto* osoby = new QGridLayout;
    const auto osoba = [&](const char* tytul, int kolumna, QLabel*& nazwa) {
        auto* ramka = new QGroupBox(QString::fromUtf8(tytul), this);
        auto* uklad = new QVBoxLayout(ramka);
        nazwa = new QLabel(ramka);
        uklad->addWidget(nazwa);
        osoby->addWidget(ramka, 0, kolumna);
        return uklad;
    };
    QVBoxLayout* pacjent = osoba("PACJENT", 0, lblPacjent);
    lblPacjent->setObjectName(QStringLiteral("lblPacjent"));
    chkPacIKP = Kanal("Posiada konto IKP", "chkPacIKP", this, pacjent);
    chkPacMail = Kanal("Posiada aktywowane powiadomienia e-mail", "chkPacMail", this, pacjent);
    chkPacSMS = Kanal("Posiada aktywowane powiadomienia SMS", "chkPacSMS", this, pacjent);
    QVBoxLayout* opiekun = osoba("OPIEKUN", 1, lblOpiekun);
    lblOpiekun->setObjectName(QStringLiteral("lblOpiekun"));
    chkOpiIKP = Kanal("Posiada konto IKP", "chkOpiIKP", this, opiekun);
    chkOpiMail = Kanal("Posiada aktywowane powiadomienia e-mail", "chkOpiMail", this, opiekun);
    chkOpiSMS = Kanal("Posiada aktywowane powiadomienia SMS", "chkOpiSMS", this, opiekun);
    DataLayout()->addLayout(osoby);

    auto* autoryzuje = new QGroupBox(QStringLiteral("Autoryzuje"), this);
    rgAutoryzuje = autoryzuje;
    rgAutoryzuje->setObjectName(QStringLiteral("rgAutoryzuje"));
    auto* kto = new QHBoxLayout(autoryzuje);
    rbPacjent = new QRadioButton(QStringLiteral("Pacjent"), autoryzuje);
    rbPacjent->setObjectName(QStringLiteral("rbPacjent"));
    rbPacjent->setChecked(true);
    rbOpiekun = new QRadioButton(QStringLiteral("Opiekun"), autoryzuje);
    rbOpiekun->setObjectName(QStringLiteral("rbOpiekun"));
    kto->addWidget(rbPacjent);
    kto->addWidget(rbOpiekun);
    rgAutoryzuje->setEnabled(false);
    connect(rbOpiekun, &QRadioButton::toggled, this, [this] { Stany(); });
    DataLayout()->addWidget(rgAutoryzuje);

    actZlozWniosek = new TKvnAction(ActionList(), QStringLiteral("Złóż wniosek o nadanie uprawnień"));
    actZlozWniosek->setObjectName(QStringLiteral("actZlozWniosek"));
    actZlozWniosek->SetActionStates(QStringLiteral("[FORM]\nZLOZENIEWNIOSKU\n"));
    actZlozWniosek->OnExecute = [this](QObject*) { ZlozWniosek(); };
    actAkceptujWniosek = new TKvnAction(ActionList(), QStringLiteral("Akceptuj wniosek"));
    actAkceptujWniosek->setObjectName(QStringLiteral("actAkceptujWniosek"));
    actAkceptujWniosek->SetActionStates(QStringLiteral("[FORM]\nAKCEPTACJAWNIOSKU\n"));
    actAkceptujWniosek->OnExecute = [this](QObject*) { AkceptujWniosek(); };

    auto* wniosek = new QGridLayout;
    auto* btnZloz = new TKvnBitBtn(actZlozWniosek->text(), this);
    btnZloz->setObjectName(QStringLiteral("btnZlozWniosek"));
    btnZloz->SetKvnAction(actZlozWniosek);
    wniosek->addWidget(btnZloz, 0, 0, 1, 2);
    wniosek->addWidget(new QLabel(QStringLiteral("Id wniosku"), this), 1, 0);
    edIdWniosku = new QLineEdit(this);
    edIdWniosku->setObjectName(QStringLiteral("edIdWniosku"));
    edIdWniosku->setReadOnly(true);
    wniosek->addWidget(edIdWniosku, 1, 1);
    wniosek->addWidget(new QLabel(QStringLiteral("PIN"), this), 2, 0);
    edPIN = new QLineEdit(this);
    edPIN->setObjectName(QStringLiteral("edPIN"));
    edPIN->setEchoMode(QLineEdit::Password);
    edPIN->setMaxLength(4);
    edPIN->setEnabled(false);
    connect(edPIN, &QLineEdit::editingFinished, this, [this] { m_dm->UstawKodAutoryzacji(edPIN->text()); });
    wniosek->addWidget(edPIN, 2, 1);
    auto* btnAkceptuj = new TKvnBitBtn(actAkceptujWniosek->text(), this);
    btnAkceptuj->setObjectName(QStringLiteral("btnAkceptujWniosek"));
    btnAkceptuj->SetKvnAction(actAkceptujWniosek);
    wniosek->addWidget(btnAkceptuj, 3, 0, 1, 2);
    DataLayout()->addLayout(wniosek);

    DataLayout()->addWidget(new QLabel(QStringLiteral("Wykaz autoryzacji"), this));
    srcAutoryzacje = new KvnDataSource(this);
    srcAutoryzacje->SetDataSet(m_dm->Autoryzacje());
    WykazAutoryzacji = new TKvnDBGrid(this);
    WykazAutoryzacji->setObjectName(QStringLiteral("WykazAutoryzacji"));
    WykazAutoryzacji->SetDataSource(srcAutoryzacje);
    WykazAutoryzacji->AddColumn(QStringLiteral("DATA_WN"), QStringLiteral("Czas wniosku"));
    WykazAutoryzacji->AddColumn(QStringLiteral("Opis"), QStringLiteral("Status"));
    WykazAutoryzacji->SetReadOnly(true);
    DataLayout()->addWidget(WykazAutoryzacji, 1);
    auto* uwaga = new QLabel(
        QStringLiteral("UWAGA : Akceptacja wniosku musi nastąpić w ciągu 1 godziny od momentu jego złożenia"),
        this);
    uwaga->setWordWrap(true);
    DataLayout()->addWidget(uwaga);
}

TdlgAutoryzacjePacjenta::~TdlgAutoryzacjePacjenta() {
    srcAutoryzacje->SetDataSet(nullptr);
}

void TdlgAutoryzacjePacjenta::Install() {
    const bool pierwszy = !Installed;
    TdlgDialogs::Install();
    if (!pierwszy)
        return;
    try {
        if (const int opiekun = m_dm->UstawModuly(ParamObject.data(), m_opiekun.get()); opiekun > 0)
            m_opiekun->SetKluczPacjenta(opiekun);
        lblPacjent->setText(NazwImiePacjenta(m_dm->dmPacjenci));
        lblOpiekun->setText(m_opiekun->KluczPacjenta() > 0 ? NazwImiePacjenta(m_opiekun.get()) : QString());
        m_dm->AutoryzacjeOtworz();
        {
            KvnWaitCursor kursor;
            bool ikp = false, mail = false, sms = false;
            if (!m_dm->KanalyKomPacjenta(ikp, mail, sms, 0))
                throw EKvnError(m_dm->OstatniBlad());
            chkPacIKP->setChecked(ikp);
            chkPacMail->setChecked(mail);
            chkPacSMS->setChecked(sms);
            if (m_opiekun->KluczPacjenta() > 0) {
                if (!m_dm->KanalyKomPacjenta(ikp, mail, sms, 1))
                    throw EKvnError(m_dm->OstatniBlad());
                chkOpiIKP->setChecked(ikp);
                chkOpiMail->setChecked(mail);
                chkOpiSMS->setChecked(sms);
            }
        }
        // A request filed shortly before still takes its code; P1 keeps it for an hour, and
        // the dialog leaves a margin for the code to arrive and be typed.
        const KvnDataSet& wiersze = *m_dm->Autoryzacje();
        if (MaWiersz(wiersze) && Liczba(wiersze, "ETAP") == 0) {
            const QDateTime zlozony = Data(wiersze, "DATA_WN");
            if (zlozony.isValid() && KvnClock::Instance().Now() <= zlozony.addSecs(kWaznoscWniosku))
                FEtap = 1;
        }
    } catch (const std::exception& e) {
        ShowMsg(ErrorText(e));
    }
    Stany();
}

int TdlgAutoryzacjePacjenta::KtoAutoryzuje() const {
    return rbOpiekun->isChecked() ? 1 : 0;
}

void TdlgAutoryzacjePacjenta::Stany() {
    ActionList()->UpdateFormState(true, true);
}

void TdlgAutoryzacjePacjenta::KvnTestForm() {
    const bool opiekun = m_opiekun->KluczPacjenta() > 0;
    rgAutoryzuje->setEnabled(opiekun && FEtap == 0);
    edPIN->setEnabled(FEtap == 1);
    const bool ikp = KtoAutoryzuje() == 1 ? chkOpiIKP->isChecked() : chkPacIKP->isChecked();
    const bool sms = KtoAutoryzuje() == 1 ? chkOpiSMS->isChecked() : chkPacSMS->isChecked();
    SetFormState(QStringLiteral("ZLOZENIEWNIOSKU"), FEtap == 0 && ikp && sms);
    SetFormState(QStringLiteral("AKCEPTACJAWNIOSKU"), FEtap == 1);
    const KvnDataSet& wiersze = *m_dm->Autoryzacje();
    edIdWniosku->setText(MaWiersz(wiersze) ? Tekst(wiersze, "ID_WNIOSKU") : QString());
}

void TdlgAutoryzacjePacjenta::ZlozWniosek() {
    bool zlozony = false;
    {
        KvnWaitCursor kursor;
        zlozony = m_dm->ZlozWniosek(KtoAutoryzuje());
    }
    if (!zlozony) {
        Stany();
        throw EKvnError(m_dm->OstatniBlad());
    }
    FEtap = 1;
    edPIN->clear();
    Stany();
    ShowMsg(QStringLiteral("Wniosek przyjęty, wpisz PIN"));
}

void TdlgAutoryzacjePacjenta::AkceptujWniosek() {
    if (edPIN->text().trimmed().isEmpty())
        throw EKvnError(QStringLiteral("Brak PIN-u"));
    // The code goes from the field to the module and is wiped from both once the call ended.
    m_dm->UstawKodAutoryzacji(edPIN->text());
    edPIN->clear();
    bool zaakceptowany = false;
    {
        KvnWaitCursor kursor;
        zaakceptowany = m_dm->AutoryzujWniosek(KtoAutoryzuje());
    }
    if (!zaakceptowany) {
        Stany();
        throw EKvnError(m_dm->OstatniBlad());
    }
    FEtap = 2;
    Stany();
    const KvnDataSet& wiersz = *m_dm->Autoryzacje();
    ShowMsg(Liczba(wiersz, "ETAP") == 1 && Tekst(wiersz, "POPRAWNE") == u"T"
                ? QStringLiteral("Wniosek został zakceptowany")
                : QStringLiteral("Brak akceptacji"));
}
