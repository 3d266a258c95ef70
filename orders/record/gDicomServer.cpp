#include "orders/record/gDicomServer.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "orders/catalogue/dProcedury.h"
#include "orders/record/dKorzenieUID.h"
#include "platform/core/KvnError.h"
#include "platform/dicom/KvnDicomPobieranie.h"
#include "platform/firebird/FbError.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/units/dmZaklady.h"
#include "registers/visit/oDaneWizyty.h"
#include "reports/documents/dDokumenty.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QUuid>
#include <future>

namespace {

const QString kForm = QStringLiteral("[FORM]\n");
const QString kOczekuj = QStringLiteral("Oczekuj na pobranie danych badania / przesłanie zdjęcia");
const QString kPrzerwij = QStringLiteral("Przerwij oczekiwanie na pobranie danych / przesłanie zdjęcia");

// A UUID as one decimal number, the form "2.25." takes.
QString UuidJakoLiczba(const QUuid& uuid) {
    QByteArray bytes = uuid.toRfc4122();
    QString cyfry;
    // Repeated division of the 128-bit number by 10.
    while (true) {
        bool zero = true;
        int reszta = 0;
        for (char& b : bytes) {
            const int value = (reszta << 8) | static_cast<unsigned char>(b);
            b = char(value / 10);
            reszta = value % 10;
            if (b != 0)
                zero = false;
        }
        cyfry.prepend(QChar(u'0' + reszta));
        if (zero)
            break;
    }
    return cyfry;
}

} // namespace

QString& TdlgDicomServer::OdebraneObrazyDICOM() {
    static QString lista;
    return lista;
}

QString TdlgDicomServer::KorzenUID() {
    TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        return NowyKorzenUID();
    QString korzen =
        program->IniFile.ReadAsString(QStringLiteral("DICOM"), QStringLiteral("UIDRoot")).trimmed();
    if (korzen.isEmpty()) {
        TdmDataBase* db = TdmDataBase::Global();
        korzen = db && db->Connected() ? TdmKorzenieUID::KorzenDICOM(*db) : NowyKorzenUID();
        // The rest of the run reads it from the settings without asking the database again.
        program->IniFile.WriteAsString(QStringLiteral("DICOM"), QStringLiteral("UIDRoot"), korzen);
    }
    return korzen;
}

QString TdlgDicomServer::NowyKorzenUID() {
    return QStringLiteral("2.25.") + UuidJakoLiczba(QUuid::createUuid());
}

TdlgDicomServer::TdlgDicomServer(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Obsługa komunikacji DICOM"));
    auto* form = new QFormLayout();
    cbUrzadzenie = new QComboBox(this);
    cbUrzadzenie->setObjectName(QStringLiteral("cbUrzadzenie"));
    lProcedura = new QLabel(this);
    lProcedura->setObjectName(QStringLiteral("lProcedura"));
    lStatus = new QLabel(this);
    lStatus->setObjectName(QStringLiteral("lStatus"));
    lStatusBadania = new QLabel(this);
    lStatusBadania->setObjectName(QStringLiteral("lStatusBadania"));
    lPobrano = new QLabel(QStringLiteral("0"), this);
    lPobrano->setObjectName(QStringLiteral("lPobrano"));
    form->addRow(QStringLiteral("Urządzenie"), cbUrzadzenie);
    form->addRow(QStringLiteral("Procedura"), lProcedura);
    form->addRow(QStringLiteral("Status"), lStatus);
    form->addRow(QStringLiteral("Status badania"), lStatusBadania);
    form->addRow(QStringLiteral("Pobrano zdjęć"), lPobrano);
    DataLayout()->addLayout(form);

    actPobierz = new TKvnAction(ActionList(), QStringLiteral("Pobierz zdjęcia"));
    actPobierz->setObjectName(QStringLiteral("actPobierz"));
    actPobierz->SetActionStates(kForm + QStringLiteral("URZADZENIE\n!OCZEKIWANIE\n"));
    actPobierz->OnExecute = [this](QObject*) { Pobierz(); };
    actOczekiwanie = new TKvnAction(ActionList(), kOczekuj);
    actOczekiwanie->setObjectName(QStringLiteral("actOczekiwanie"));
    actOczekiwanie->OnExecute = [this](QObject*) { PrzelaczOczekiwanie(); };
    auto* przyciski = new QHBoxLayout();
    for (TKvnAction* a : {actPobierz, actOczekiwanie}) {
        auto* b = new TKvnBitBtn(a->text(), this);
        b->setObjectName(QStringLiteral("btn") + a->objectName().mid(3));
        b->SetKvnAction(a);
        przyciski->addWidget(b);
    }
    DataLayout()->addLayout(przyciski);

    acnOK()->setText(QStringLiteral("Zapamiętaj"));
    btnOK()->setText(QStringLiteral("Zapamiętaj"));
    acnOK()->SetActionStates(kForm + QStringLiteral("!OCZEKIWANIE\nSAOBRAZY\n"));
    acnCancel()->SetActionStates(kForm + QStringLiteral("!OCZEKIWANIE\n"));
    acnCancel()->OnExecute = [this](QObject*) {
        if (!FObrazy.isEmpty() && !QuestionLines({QStringLiteral("Pobrano zdjęcia i nie zostały zapamiętane"),
                                                  QStringLiteral("Czy zrezygnować z zapamiętania ?")}))
            return;
        UsunObrazy();
        reject();
    };

    connect(cbUrzadzenie, &QComboBox::currentIndexChanged, this, [this] { WybierzUrzadzenie(); });
    connect(&m_nasluch, &KvnDicomNasluch::ObrazOdebrany, this, &TdlgDicomServer::DodajObraz);
    connect(&m_nasluch, &KvnDicomNasluch::WorklistaWyslana, this, [this] {
        FPobranoDane = true;
        lStatus->setText(QStringLiteral("Dane pacjenta i badania zostały pobrane"));
    });
    connect(&m_nasluch, &KvnDicomNasluch::PytanieNieWorklisty, this, [this] {
        ZakonczOczekiwanie();
        lStatus->setText(QStringLiteral("Otrzymane pytanie nie dotyczy worklisty"));
    });
    connect(&m_nasluch, &KvnDicomNasluch::PytanieNierozpoznane, this, [this] {
        ZakonczOczekiwanie();
        lStatus->setText(QStringLiteral("Otrzymano nierozpoznane pytanie"));
    });
    Odswiez();
}

TdlgDicomServer::~TdlgDicomServer() {
    m_nasluch.Stop();
}

TKontekstDicom TKontekstDicom::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {.Definicje = AArgs.ArgsAsString(0), .Wizyta = dynamic_cast<TobjDaneWizyty*>(AParam)};
}

void TdlgDicomServer::Install() {
    TdlgDialogs::Install();
    if (!m_zainstalowany) {
        const TKontekstDicom& k = Kontekst<TKontekstDicom>();
        if (k.Wizyta)
            objDaneWizyty = k.Wizyta;
        if (!objDaneWizyty || !objDaneWizyty->dmPacjenci() || !objDaneWizyty->dmHistoria())
            throw EKvnError(QStringLiteral("Brak danych pacjenta i badania"));
        m_definicje.SetParamText(k.Definicje);
        const QSignalBlocker blokada(cbUrzadzenie);
        cbUrzadzenie->clear();
        for (const QString& sekcja : m_definicje.SectionNames())
            cbUrzadzenie->addItem(sekcja + u'=' + m_definicje.ReadAsString(sekcja, QStringLiteral("NAME")),
                                  sekcja);
        m_zainstalowany = true;
        cbUrzadzenie->setCurrentIndex(cbUrzadzenie->count() > 0 ? 0 : -1);
        WybierzUrzadzenie();
    }
    const KvnDataSet* pacjent = objDaneWizyty->dmPacjenci()->Pacjenci();
    const KvnDataSet* wpis = objDaneWizyty->dmHistoria()->Historia();
    FPacId = Tekst(pacjent, "PESEL");
    if (FPacId.isEmpty())
        FPacId = Tekst(pacjent, "DOWOD");
    if (FPacId.isEmpty())
        FPacId = Tekst(pacjent, "NUMER");
    if (FPacId.isEmpty())
        throw EKvnError(QStringLiteral("Brak identyfikatora pacjenta"));

    const QHash<QString, QString> procedura = TdmProcedury::OpisProcedury(Tekst(wpis, "PROCEDURA").toInt());
    FProcId = procedura.value(QStringLiteral("MKPM"));
    if (FProcId.isEmpty())
        FProcId = procedura.value(QStringLiteral("SYMBOL"));
    const QString opis = procedura.value(QStringLiteral("NAZWA"));
    lProcedura->setText(opis);
    m_data = wpis && wpis->Active() ? wpis->FieldByName(QStringLiteral("DATA")).AsDateTime() : QDateTime();

    // The worklist answer is ready before any device asks for it.
    const QString klucz = Tekst(wpis, "KLUCZ");
    const QString jednostka = TdmZaklady::NazwaZakladu(Tekst(wpis, "ZAKLAD").toInt());
    const TKvnProgram* program = TKvnProgram::Current();
    const QDate urodzony = pacjent && pacjent->Active() && pacjent->FindField(QStringLiteral("DATAURODZENIA"))
                               ? pacjent->FieldByName(QStringLiteral("DATAURODZENIA")).AsDateTime().date()
                               : QDate();
    m_worklista = KvnDicomWorklista();
    m_worklista.Atrybuty = {
        {0x00080050, klucz},
        {0x00080080, jednostka},
        {0x00080090, program ? program->UserName : QString()},
        {0x00100010, Tekst(pacjent, "NAZWISKO") + u'^' + Tekst(pacjent, "IMIE")},
        {0x00100020, FPacId},
        {0x00100030, urodzony.isValid() ? urodzony.toString(QStringLiteral("yyyyMMdd")) : QString()},
        {0x00100040, Tekst(pacjent, "PLEC")},
        {0x0020000D, KorzenUID() + u'.' + klucz},
        {0x00321060, opis},
        {0x00401001, FProcId}};
    m_worklista.Pozycja = {
        {0x00400002, m_data.isValid() ? m_data.toString(QStringLiteral("yyyyMMdd")) : QString()},
        {0x00400003, m_data.isValid() ? m_data.toString(QStringLiteral("HHmmss")) : QString()}};
    Odswiez();
}

void TdlgDicomServer::WybierzUrzadzenie() {
    const QString sekcja = cbUrzadzenie->currentData().toString();
    KvnDicomUrzadzenie u;
    if (!sekcja.isEmpty()) {
        u.Nazwa = m_definicje.ReadAsString(sekcja, QStringLiteral("NAME"));
        u.RemoteHost = m_definicje.ReadAsString(sekcja, QStringLiteral("REMOTEHOST"), u.RemoteHost);
        u.RemotePort = m_definicje.ReadAsInteger(sekcja, QStringLiteral("REMOTEPORT"), u.RemotePort);
        u.LocalPort = m_definicje.ReadAsInteger(sekcja, QStringLiteral("LOCALPORT"), u.LocalPort);
        u.RemoteAE = m_definicje.ReadAsString(sekcja, QStringLiteral("REMOTEAE"), u.RemoteAE);
        u.LocalAE = m_definicje.ReadAsString(sekcja, QStringLiteral("LOCALAE"), u.LocalAE);
        u.RetrieveMethod =
            m_definicje.ReadAsInteger(sekcja, QStringLiteral("RETRIEVEMETHOD"), u.RetrieveMethod);
        u.Destination = m_definicje.ReadAsString(sekcja, QStringLiteral("DESTINATION"), u.Destination);
    }
    m_urzadzenie = u;
    Odswiez();
}

QString TdlgDicomServer::Folder() const {
    return QFileInfo(TdmDokumenty::NowyPlikRoboczy(QStringLiteral("D"))).absolutePath();
}

void TdlgDicomServer::Pobierz() {
    const KvnDicomUrzadzenie urzadzenie = m_urzadzenie;
    const QString pacjent = FPacId;
    const QDate dzien = m_data.date();
    const QString folder = Folder();
    // The exchange runs beside the window, which keeps redrawing meanwhile.
    auto praca = std::async(std::launch::async,
                            [=] { return KvnDicomPobieranie(urzadzenie).Pobierz(pacjent, dzien, folder); });
    QProgressDialog postep(QStringLiteral("Pobieranie zdjęć z urządzenia ") + urzadzenie.Nazwa, QString(), 0,
                           0, this);
    postep.setWindowModality(Qt::WindowModal);
    postep.setMinimumDuration(500);
    while (praca.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    postep.reset();
    const QStringList pliki = praca.get();
    m_ilePobranych = int(pliki.size());
    for (const QString& plik : pliki)
        DodajObraz(plik);
    ShowMsg(QStringLiteral("Ilość pobranych zdjęć : ") + QString::number(m_ilePobranych));
}

void TdlgDicomServer::PrzelaczOczekiwanie() {
    if (FOczekiwanie) {
        ZakonczOczekiwanie();
        return;
    }
    m_nasluch.Start(m_urzadzenie, &m_worklista, Folder());
    FOczekiwanie = true;
    FPobranoDane = false;
    lStatus->setText(QStringLiteral("Oczekiwanie"));
    actOczekiwanie->setText(kPrzerwij);
    Odswiez();
}

void TdlgDicomServer::ZakonczOczekiwanie() {
    m_nasluch.Stop();
    FOczekiwanie = false;
    actOczekiwanie->setText(kOczekuj);
    if (!FPobranoDane)
        lStatus->setText(QStringLiteral("Dane pacjenta i badania nie zostały pobrane"));
    Odswiez();
}

void TdlgDicomServer::DodajObraz(const QString& plik) {
    FObrazy << plik;
    Odswiez();
}

void TdlgDicomServer::UsunObrazy() {
    for (const QString& plik : std::as_const(FObrazy))
        QFile::remove(plik);
    FObrazy.clear();
    Odswiez();
}

void TdlgDicomServer::Odswiez() {
    lPobrano->setText(QString::number(FObrazy.size()));
    cbUrzadzenie->setEnabled(!FOczekiwanie);
    SetFormState(QStringLiteral("URZADZENIE"), cbUrzadzenie->currentIndex() >= 0);
    SetFormState(QStringLiteral("OCZEKIWANIE"), FOczekiwanie);
    SetFormState(QStringLiteral("SAOBRAZY"), !FObrazy.isEmpty());
}

void TdlgDicomServer::OkExecute() {
    OdebraneObrazyDICOM() = FObrazy.join(u'\n');
    FObrazy.clear();
    TdlgDialogs::OkExecute();
}
