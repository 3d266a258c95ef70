#include "p1/dE_autoryzacja.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "p1/P1Nadawca.h"
#include "p1/P1Wywolanie.h"
#include "p1/P1_Pacjent.h"
#include "p1/P1_zaklad.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/net/SoapResponse.h"
#include "registers/patients/dmPacjenci.h"

#include <QScopeGuard>

const QString TdmE_autoryzacja::kSciezka = QStringLiteral("/services/ObslugaUprawnienDoDokMedWS");
const QString TdmE_autoryzacja::kMiejscePracyRoot = QStringLiteral("2.16.840.1.113883.3.4424.2.3.2");

namespace {

const QString kWs = QStringLiteral("/p1/uprawnienia/ws/v20180914");
const QString kMt = QStringLiteral("/p1/uprawnienia/mt/v20180914");
const QString kWspolne = QStringLiteral("/p1/wspolne/mt/v20180509");

// The service's envelope declares its service namespace under both message prefixes.
TP1Usluga Usluga() {
    TP1Usluga u{TdmE_autoryzacja::kSciezka, kWs, kWs};
    u.SladyWgOperacji = true;
    return u;
}

// <nazwa xmlns=M><extension xmlns=C/><root xmlns=C/></nazwa>
void Identyfikator(const TP1Wywolanie& w, XmlNode rodzic, const QString& nazwa, const TP1_Pacjent& p) {
    XmlNode n = rodzic.AddElement(nazwa, w.Przestrzen(kMt));
    n.AddElement(QStringLiteral("extension"), w.Przestrzen(kWspolne)).SetText(p.Extension);
    n.AddElement(QStringLiteral("root"), w.Przestrzen(kWspolne)).SetText(p.Root);
}

bool Prawda(const XmlNode& rodzic, const QString& nazwa) {
    const XmlNode n = P1Odpowiedz::Dziecko(rodzic, nazwa);
    return !n.IsNull() && n.Text().trimmed() == u"true";
}

} // namespace

TdmE_autoryzacja::TdmE_autoryzacja(QObject* owner)
    : QObject(owner), m_wywolanie(std::make_unique<TP1Wywolanie>(Usluga())) {}

TdmE_autoryzacja::~TdmE_autoryzacja() = default;

const QString& TdmE_autoryzacja::Response() const {
    return m_wywolanie->Response;
}

void TdmE_autoryzacja::PobierzDaneP1() {
    if (!m_nadawca.Zaladowany()) {
        m_nadawca.Wczytaj(*m_wywolanie, false);
        // This service knows the workplace by the unit's own extension under a fixed root.
        m_wywolanie->Kontekst.MiejscePracyRoot = kMiejscePracyRoot;
        m_wywolanie->Kontekst.MiejscePracyExt = m_nadawca.Zaklad->Id_miejscepracy_ext;
    }
    const auto osoba = [](TdmPacjenci* dm, const QString& brak) {
        if (dm == nullptr || dm->Pacjenci() == nullptr)
            throw EKvnError(brak);
        auto p = std::make_unique<TP1_Pacjent>(*dm->Pacjenci(), dm->PacjenciMemo(), nullptr);
        p->WywalBledy();
        return p;
    };
    m_pacjent = osoba(dmPacjenci, QStringLiteral("Brak danych pacjenta"));
    if (FKtoAutoryzuje != 0)
        m_opiekun = osoba(dmOpiekun, QStringLiteral("Brak danych opiekuna"));
    // Missing identifiers are noted and the call goes on: the platform's answer decides.
    if (m_pacjent->Root.isEmpty() || m_pacjent->Extension.isEmpty())
        FOstatniBlad = QStringLiteral("Brak danych identyfikacyjnych pacjenta");
    if (m_opiekun && (m_opiekun->Root.isEmpty() || m_opiekun->Extension.isEmpty()))
        FOstatniBlad = QStringLiteral("Brak danych identyfikacyjnych opiekuna");
}

bool TdmE_autoryzacja::KanalyKomPacjenta(bool& AIKP, bool& AMail, bool& ASMS, int AKtoAutoryzuje) {
    FOstatniBlad.clear();
    AIKP = AMail = ASMS = false;
    FKtoAutoryzuje = AKtoAutoryzuje;
    const auto zwolnij = qScopeGuard([this] {
        m_pacjent.reset();
        m_opiekun.reset();
    });
    PobierzDaneP1();
    try {
        const TP1_Pacjent& kto = m_opiekun ? *m_opiekun : *m_pacjent;
        m_wywolanie->Wywolaj(QStringLiteral("odczytKanalowKomunikacjiUslugobiorcy"), [&](XmlNode body) {
            XmlNode r = body.AddElement(QStringLiteral("OdczytKanalowKomunikacjiUslugobiorcyRequest"),
                                        m_wywolanie->Przestrzen(kWs));
            Identyfikator(*m_wywolanie, r.AddElement(QStringLiteral("daneUslugobiorcy"), {}),
                          QStringLiteral("identyfikatorUslugobiorcy"), kto);
        });
        const XmlNode body = m_wywolanie->Odpowiedz().Body();
        const XmlNode odpowiedz = body.IsNull() ? XmlNode() : body.FirstChildElement();
        if (!m_wywolanie->SprawdzWynik(P1Odpowiedz::Dziecko(odpowiedz, QStringLiteral("wynik"))))
            throw EKvnError(m_wywolanie->OstatniBlad);
        // An answer without the channels reports none.
        const XmlNode kanaly =
            P1Odpowiedz::Dziecko(odpowiedz, QStringLiteral("kanalyKomunikacjiUslugobiorcy"));
        AIKP = Prawda(kanaly, QStringLiteral("czyKontoIKP"));
        AMail = Prawda(kanaly, QStringLiteral("czyPowiadomieniaEmail"));
        ASMS = Prawda(kanaly, QStringLiteral("czyPowiadomieniaSMS"));
        return true;
    } catch (const EKvnError& e) {
        FOstatniBlad = e.Message();
        return false;
    }
}

int KontoIKP(TdmPacjenci* ApmPacjenci) {
    try {
        TdmE_autoryzacja m;
        m.dmPacjenci = ApmPacjenci;
        bool ikp = false;
        bool mail = false;
        bool sms = false;
        if (!m.KanalyKomPacjenta(ikp, mail, sms, 0))
            return -1;
        return ikp ? 1 : 0;
    } catch (const EKvnError&) {
        return -1;
    }
}
