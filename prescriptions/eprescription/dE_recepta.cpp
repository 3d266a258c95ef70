#include "prescriptions/eprescription/dE_recepta.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnOutsideCall.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncText.h"
#include "orders/prescriptions/dRecepty.h"
#include "orders/prescriptions/dReceptyUnit.h"
#include "p1/P1Wywolanie.h"
#include "p1/P1_Firma.h"
#include "p1/P1_LekarzPiel.h"
#include "p1/P1_Pacjent.h"
#include "p1/P1_func.h"
#include "p1/P1_zaklad.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"
#include "platform/net/SoapResponse.h"
#include "platform/os/KvnClock.h"
#include "prescriptions/eprescription/P1_Recepta.h"
#include "registers/patients/dmPacjenci.h"

#include <QScopeGuard>

using namespace ObslugaReceptyWS;

namespace {

const QString kNiezgodne = QStringLiteral("Dane z P1 nie są zgodne z receptą");
const QString kBrakDanych = QStringLiteral("Brak danych recepty");
const QString kBrakPodpisu = QStringLiteral("Brak/błąd podpisu");
const QString kAnulowana = QStringLiteral("ANULOWANA");
const QString kWystawiona = QStringLiteral("WYSTAWIONA");

int Klucz(const KvnDataSet* d) {
    const KvnField* f = d != nullptr ? d->FindField(QStringLiteral("KLUCZ")) : nullptr;
    return f != nullptr && !f->IsNull() ? f->AsInteger() : 0;
}

void Ustaw(KvnDataSet& d, const char* pole, const QVariant& wartosc) {
    if (KvnField* f = d.FindField(QLatin1String(pole)); f != nullptr && wartosc.isValid())
        f->SetValue(wartosc);
}

QString IloscTekst(double wartosc) {
    static const KvnFormatSettings c(QLocale::c());
    return KvnFormat::FormatFloat(QStringLiteral("#0.####"), wartosc, c);
}

} // namespace

// The frame of an operation on the current header: the parties and the patient prepared, the
// header's state read from the database, the positions walked without moving the header, and at
// the end the patient freed, the datasets read again and the header found again.
class TdmE_recepta::Operacja {
public:
    explicit Operacja(TdmE_recepta& m) : m_m(m) {
        if (m.dmRecepty == nullptr || m.dmRecepty->NaglowekRecepty() == nullptr ||
            Klucz(m.dmRecepty->NaglowekRecepty()) <= 0)
            throw EKvnError(kBrakDanych);
        m_klucz = Klucz(m.dmRecepty->NaglowekRecepty());
        m.m_naglowek = {};
        m.PrzygotujDaneP1();
        // The grids stay still while the positions are walked: shown again at the end.
        Wyswietlanie(false);
        try {
            m.dmRecepty->Synchronizuj(QStringLiteral("N"));
            m.m_naglowek.Klucz = m_klucz;
            m.m_naglowek = m.CzytajNaglowek();
        } catch (...) {
            m.ZwolnijPacjenta();
            m.m_naglowek = {};
            Wyswietlanie(true);
            throw;
        }
    }
    ~Operacja() {
        m_m.ZwolnijPacjenta();
        m_m.m_naglowek.Klucz = 0;
        // What this operation stored is shown by the window; a failed reading changes nothing stored.
        try {
            for (KvnDataSet* d : {static_cast<KvnDataSet*>(m_m.dmRecepty->NaglowekRecepty()),
                                  static_cast<KvnDataSet*>(m_m.dmRecepty->Recepty())})
                if (d != nullptr && d->Active() && d->State() == KvnDataSetState::Browse)
                    d->Refresh();
            if (m_m.dmRecepty->NaglowekRecepty()->Active())
                m_m.dmRecepty->NaglowekRecepty()->Locate(QStringLiteral("KLUCZ"), m_klucz);
            m_m.dmRecepty->Synchronizuj(QStringLiteral("N"));
        } catch (const EKvnError&) {
        }
        Wyswietlanie(true);
    }
    Operacja(const Operacja&) = delete;
    Operacja& operator=(const Operacja&) = delete;

private:
    void Wyswietlanie(bool wlaczone) {
        for (KvnDataSet* d : {static_cast<KvnDataSet*>(m_m.dmRecepty->NaglowekRecepty()),
                              static_cast<KvnDataSet*>(m_m.dmRecepty->Recepty())}) {
            if (d == nullptr)
                continue;
            if (wlaczone)
                d->EnableControls();
            else
                d->DisableControls();
        }
    }

    TdmE_recepta& m_m;
    int m_klucz = 0;
};

TdmE_recepta::TdmE_recepta(QObject* owner)
    : QObject(owner), m_wywolanie(std::make_unique<TP1Wywolanie>(ObslugaReceptyWS::Usluga())) {}

TdmE_recepta::~TdmE_recepta() = default;

QString TdmE_recepta::NazwaStatusuRecepty(int AStatus) {
    static const char* const nazwy[] = {"WYSTAWIONA", "ZABLOKOWANA", "ZREALIZOWANA", "CZĘŚCIOWO ZREALIZOWANA",
                                        "ANULOWANA"};
    return AStatus >= 0 && AStatus < 5 ? QString::fromUtf8(nazwy[AStatus]) : QString();
}

QString TdmE_recepta::OpisWynikowRegul(const QString& APrefiks, const WynikWeryfikacjiZbioruRegulMT& AWynik) {
    QStringList linie;
    for (const WynikWeryfikacjiRegulyMT& r : AWynik.wynikWeryfikacjiReguly) {
        QString linia = APrefiks;
        AddText(linia, QStringLiteral(" -> "), r.opisProblemu);
        if (!r.opisProblemu.isEmpty() && !r.miejsceWystapieniaBledu.isEmpty())
            linia += QStringLiteral(", \n") + r.miejsceWystapieniaBledu;
        linie << linia;
    }
    return linie.join(u'\n');
}

QString TdmE_recepta::OpisWeryfikacji(const QList<WeryfikowanaReceptaMT>& AWyniki) {
    QStringList teksty;
    for (const WeryfikowanaReceptaMT& v : AWyniki) {
        const QString t = OpisWynikowRegul(QStringLiteral("Poz. %1").arg(v.numerReceptyWPakiecie),
                                           v.wynikWeryfikacjiZbioruRegul);
        if (!t.isEmpty())
            teksty << t;
    }
    return teksty.join(u'\n');
}

// --- Preparing ------------------------------------------------------------------------------------------

void TdmE_recepta::PrzygotujDaneP1() {
    if (!m_nadawca.Zaladowany()) {
        m_nadawca.Wczytaj(*m_wywolanie, false);
        // This service names the place of work by the unit's full extension under its fixed root.
        m_wywolanie->Kontekst.MiejscePracyRoot = kMiejscePracyRoot;
        m_wywolanie->Kontekst.MiejscePracyExt = m_nadawca.Zaklad->Id_miejscepracy_ext;
    }
    if (dmPacjenci == nullptr || dmPacjenci->Pacjenci() == nullptr || dmRecepty == nullptr)
        throw EKvnError(QStringLiteral("Brak danych pacjenta recepty"));
    auto pacjent = std::make_unique<TP1_Pacjent>(*dmPacjenci->Pacjenci(), dmPacjenci->PacjenciMemo(),
                                                 dmRecepty->NaglowekRecepty(), dmRecepty->Recepty());
    pacjent->WywalBledy();
    m_pacjent = std::move(pacjent);
}

void TdmE_recepta::ZwolnijPacjenta() {
    m_pacjent.reset();
}

TdmE_recepta::Naglowek TdmE_recepta::CzytajNaglowek() const {
    Naglowek n;
    n.Klucz = m_naglowek.Klucz;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q,
                    {QStringLiteral("SELECT P1_ID_ZADANIA, P1_KLUCZ, P1_WERSJA, UWAGI FROM NaglowekRecepty"),
                     QStringLiteral("WHERE KLUCZ = ?")},
                    {n.Klucz});
    if (q->IsEmpty())
        throw EKvnError(kBrakDanych);
    n.IdZadania = q->FieldValue(QStringLiteral("P1_ID_ZADANIA")).toString().trimmed();
    n.KluczP1 = q->FieldValue(QStringLiteral("P1_KLUCZ")).toString().trimmed();
    n.Wersja = q->FieldValue(QStringLiteral("P1_WERSJA")).toInt();
    n.Uwagi = q->FieldValue(QStringLiteral("UWAGI")).toString();
    auto p = db.NewQuery();
    db.QuickExecSQL(*p,
                    {QStringLiteral("SELECT KLUCZ, POZYCJA, P1_KLUCZ, P1_STATUS FROM Recepty"),
                     QStringLiteral("WHERE RECEPTA = ? ORDER BY POZYCJA, KLUCZ")},
                    {n.Klucz});
    for (; !p->Eof(); p->Next()) {
        Pozycja z;
        z.Klucz = p->FieldValue(QStringLiteral("KLUCZ")).toInt();
        z.Nr = p->FieldValue(QStringLiteral("POZYCJA")).toInt();
        z.Numer = NumerP1Recepty(z.Nr, n.Wersja, n.Klucz);
        z.KluczP1 = p->FieldValue(QStringLiteral("P1_KLUCZ")).toString().trimmed();
        z.Status = p->FieldValue(QStringLiteral("P1_STATUS")).toString().trimmed();
        n.Pozycje.append(z);
    }
    return n;
}

QString TdmE_recepta::Numer(int APozycja) const {
    int wersja = m_naglowek.Wersja;
    int recepta = m_naglowek.Klucz;
    if (recepta <= 0) {
        // Outside an operation the header's version is read as it is stored now.
        recepta = TekstSurowy(dmRecepty->Recepty(), QStringLiteral("RECEPTA")).toInt();
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto q = db.NewQuery();
        db.QuickExecSQL(*q, {QStringLiteral("SELECT P1_WERSJA FROM NaglowekRecepty WHERE KLUCZ = ?")},
                        {recepta});
        wersja = q->IsEmpty() ? 0 : q->FieldValue(QStringLiteral("P1_WERSJA")).toInt();
    }
    return NumerP1Recepty(APozycja, wersja, recepta);
}

void TdmE_recepta::NaPozycji(const Pozycja& APozycja) {
    KvnDataSet* r = dmRecepty->Recepty();
    if (Klucz(r) != APozycja.Klucz && !r->Locate(QStringLiteral("KLUCZ"), APozycja.Klucz))
        throw EKvnError(kNiezgodne);
}

QByteArray TdmE_recepta::ZbudujDokumentRecepty() {
    if (!m_nadawca.Zaladowany() || m_pacjent == nullptr)
        throw EKvnError(kBrakDanych);
    const KvnDataSet& n = *dmRecepty->NaglowekRecepty();
    const KvnDataSet& r = *dmRecepty->Recepty();
    const TP1_Recepta dane(n, r, *m_pacjent, false,
                           Numer(TekstSurowy(&r, QStringLiteral("POZYCJA")).toInt()));
    dane.WywalBledy();
    TP1_DokumentRecepty dokument(Recepta, *m_nadawca.Firma, dane);
    dokument.Wypelnij({*m_nadawca.Firma, *m_nadawca.Zaklad, *m_nadawca.Lekarz, *m_pacjent}, dane);
    return dokument.Tekst();
}

QByteArray TdmE_recepta::ZbudujDokumentAnulowania() {
    if (!m_nadawca.Zaladowany() || m_pacjent == nullptr)
        throw EKvnError(kBrakDanych);
    const KvnDataSet& n = *dmRecepty->NaglowekRecepty();
    const KvnDataSet& r = *dmRecepty->Recepty();
    const TP1_Recepta dane(n, r, *m_pacjent, true, Numer(TekstSurowy(&r, QStringLiteral("POZYCJA")).toInt()));
    dane.WywalBledy();
    TP1_AnulowanieRecepty dokument(Anulowanie, *m_nadawca.Firma, dane);
    dokument.Wypelnij({*m_nadawca.Firma, *m_nadawca.Zaklad, *m_nadawca.Lekarz, *m_pacjent}, dane);
    return dokument.Tekst();
}

QByteArray TdmE_recepta::PodpiszPozycjeRecepty(const QByteArray& ADokument, int APozycja) {
    m_wywolanie->ZapiszSlad(QStringLiteral("Recepta_%1.xml").arg(APozycja), ADokument);
    return PodpiszDokumentP1(ADokument, QStringLiteral("Pozycja recepty do podpisu"), kBrakPodpisu);
}

QByteArray TdmE_recepta::PodpiszAnulowanie(const QByteArray& ADokument) {
    m_wywolanie->ZapiszSlad(QStringLiteral("Anulowanie.xml"), ADokument);
    return PodpiszDokumentP1(ADokument, QStringLiteral("Anulowana pozycja recepty do podpisu"), kBrakPodpisu);
}

void TdmE_recepta::WOdczycie(const std::function<void()>& APraca) {
    // The rows read for the documents (register, certificate, version) are read in one read-only
    // transaction: a statement of its own each would end in a commit per position.
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    if (db.InTransaction())
        APraca();
    else
        db.RunReadOnly(APraca);
}

void TdmE_recepta::PrzygotujPakiet() {
    WOdczycie([this] {
        TP1CertyfikatOperacji certyfikat;
        PrzygotujPakietWTransakcji();
    });
}

void TdmE_recepta::PodpiszPakiet() {
    WOdczycie([this] { PrzygotujPakietWTransakcji(); });
}

void TdmE_recepta::PrzygotujPakietWTransakcji() {
    m_pakiet.clear();
    m_dokumenty.clear();
    m_lp.clear();
    const bool wlasnyPacjent = m_pacjent == nullptr;
    if (wlasnyPacjent)
        PrzygotujDaneP1();
    const auto zwolnij = qScopeGuard([&] {
        if (wlasnyPacjent)
            ZwolnijPacjenta();
    });
    const int naglowek = Klucz(dmRecepty->NaglowekRecepty());
    // Outside an operation the header's version is read once for all its positions.
    const bool wlasnyNaglowek = m_naglowek.Klucz != naglowek;
    if (wlasnyNaglowek) {
        m_naglowek = {};
        m_naglowek.Klucz = naglowek;
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto q = db.NewQuery();
        db.QuickExecSQL(*q, {QStringLiteral("SELECT P1_WERSJA FROM NaglowekRecepty WHERE KLUCZ = ?")},
                        {naglowek});
        m_naglowek.Wersja = q->IsEmpty() ? 0 : q->FieldValue(QStringLiteral("P1_WERSJA")).toInt();
    }
    const auto zapomnij = qScopeGuard([&] {
        if (wlasnyNaglowek)
            m_naglowek = {};
    });
    KvnDataSet& r = *dmRecepty->Recepty();
    const KvnBookmark miejsce = r.GetBookmark();
    const auto wroc = qScopeGuard([&] {
        if (r.BookmarkValid(miejsce))
            r.GotoBookmark(miejsce);
    });
    int n = 0;
    for (r.First(); !r.Eof(); r.Next()) {
        if (TekstSurowy(&r, QStringLiteral("RECEPTA")).toInt() != naglowek)
            continue;
        const QByteArray dokument = ZbudujDokumentRecepty();
        const QByteArray podpisany =
            PodpiszPozycjeRecepty(dokument, TekstSurowy(&r, QStringLiteral("POZYCJA")).toInt());
        m_pakiet.append({++n, QString::fromLatin1(podpisany.toBase64())});
        m_dokumenty.insert(Klucz(&r), dokument);
        m_lp.insert(Klucz(&r), n);
    }
}

// --- Calls ----------------------------------------------------------------------------------------------

XmlNode TdmE_recepta::Wywolaj(const QString& AOperacja, const Dane& ADane) {
    FResponse.clear();
    try {
        KvnOutsideCall::Run(QStringLiteral("Wymiana danych z platformą P1..."), [&] {
            m_wywolanie->Wywolaj(AOperacja,
                                 [&](XmlNode body) { Tresc(*m_wywolanie, AOperacja, ADane, body); });
        });
    } catch (const EKvnError& e) {
        FResponse = m_wywolanie->Response;
        const SoapResponse& odpowiedz = m_wywolanie->Odpowiedz();
        BladMT blad;
        if (!FResponse.isEmpty() && odpowiedz.IsFault() &&
            CzytajBledyOperacji(odpowiedz.Fault().DetailXml, blad))
            throw bledyOperacji(e.Message(), blad);
        throw;
    }
    FResponse = m_wywolanie->Response;
    const XmlNode body = m_wywolanie->Odpowiedz().Body();
    const XmlNode element = body.IsNull() ? XmlNode() : body.FirstChildElement();
    if (element.IsNull() || element.LocalName() != ElementOdpowiedzi(AOperacja))
        throw EKvnError(
            QStringLiteral("Odpowiedź platformy P1 bez elementu %1").arg(ElementOdpowiedzi(AOperacja)));
    return element;
}

XmlNode TdmE_recepta::WywolajZBledem(const QString& AOperacja, const Dane& ADane) {
    try {
        return Wywolaj(AOperacja, ADane);
    } catch (const EKvnError& e) {
        FBlad = true;
        FOstatniBlad = e.Message();
        return {};
    }
}

bool TdmE_recepta::SprawdzWynik(const WynikMT& AWynik, bool AZglosBlad) {
    FBladMajor = AWynik.major;
    FBladMinor = AWynik.minor;
    if (AWynik.major.toUpper().contains(QStringLiteral("SUKCES")))
        return true;
    QString tekst = AWynik.major;
    AddText(tekst, QStringLiteral(" : "), AWynik.minor);
    AddText(tekst, QStringLiteral(" -> "), AWynik.komunikat);
    if (tekst.trimmed().isEmpty())
        tekst = QStringLiteral("Odpowiedź platformy P1 bez wyniku operacji");
    FBlad = true;
    FOstatniBlad = tekst;
    if (AZglosBlad)
        throw EKvnError(tekst);
    return false;
}

void TdmE_recepta::Transakcja(const std::function<void()>& APraca) {
    TdmDataBase::GlobalRequired().RunTransaction(nullptr, [&](QObject*) { APraca(); }, {}, {});
}

void TdmE_recepta::Wykonaj(const QString& ASql, const QVariantList& AParametry) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    db.QuickExecSQL(*db.NewQuery(), {ASql}, AParametry);
}

QString TdmE_recepta::Teraz(const QString& APrzedrostek) const {
    QString format = DisplayDateTimeFormat();
    if (format.isEmpty())
        format = QStringLiteral("yyyy-mm-dd hh:nn");
    return APrzedrostek + KvnFormat::FormatDateTime(format, KvnClock::Instance().Now()) +
           QStringLiteral("\n\n");
}

void TdmE_recepta::ZapiszPakietRecept(QString& idZadania, bool& zapisano) {
    if (m_pakiet.isEmpty())
        throw EKvnError(kBrakDanych);
    FOstatniBlad.clear();
    FOstrzezenie = false;
    FBlad = false;
    FResponse.clear();
    FIdZadania = idZadania;
    zapisano = false;
    Dane d;
    d.IdZadania = idZadania;
    d.Recepty = m_pakiet;
    const XmlNode element = WywolajZBledem(QStringLiteral("zapisPakietuRecept"), d);
    FKluczeRecept.clear();
    if (element.IsNull())
        return;
    const ZapisPakietuReceptResponse r = CzytajZapisPakietuRecept(element);
    SprawdzWynik(r.wynik, false);
    if (!FBlad) {
        idZadania = r.idZadania;
        if (!idZadania.isEmpty()) {
            FKluczPakietu.clear();
            FKodPakietu.clear();
        } else {
            FKluczPakietu = r.kluczPakietuRecept;
            FKodPakietu = r.kodPakietuRecept;
            zapisano = !FKluczPakietu.isEmpty();
            if (zapisano) {
                for (const WeryfikowanaReceptaMT& v : r.wynikWeryfikacji) {
                    FKluczeRecept << QStringLiteral("%1=%2").arg(v.numerReceptyWPakiecie).arg(v.kluczRecepty);
                    const int wynik = v.wynikWeryfikacjiZbioruRegul.wynikWeryfikacji;
                    if (wynik == kOstrzezenie)
                        FOstrzezenie = true;
                    else if (wynik == kBlad)
                        FBlad = true;
                }
            }
        }
    }
    const QString opis = OpisWeryfikacji(r.wynikWeryfikacji);
    if (!opis.isEmpty())
        FOstatniBlad = FOstatniBlad.isEmpty() ? opis : FOstatniBlad + QStringLiteral("\n\r") + opis;
}

bool TdmE_recepta::WyszukajRecepteWystawiajacego(const QString& ARoot, const QString& AExtension) {
    FOstatniBlad.clear();
    FBlad = false;
    FKluczPakietu.clear();
    FKluczRecepty.clear();
    Dane d;
    d.NumerRoot = ARoot;
    d.NumerExtension = AExtension;
    const XmlNode element = WywolajZBledem(QStringLiteral("wyszukanieReceptWystawiajacego"), d);
    if (element.IsNull())
        return false;
    const WyszukanieReceptWystawiajacegoResponse r = CzytajWyszukanieReceptWystawiajacego(element);
    SprawdzWynik(r.wynik, false);
    if (FBlad)
        return false;
    for (const WynikWyszukiwaniaReceptMT& w : r.wynikiWyszukiwaniaRecept) {
        FKluczPakietu = w.kluczPakietu;
        FKluczRecepty = w.kluczRecepty;
    }
    return !FKluczPakietu.isEmpty();
}

bool TdmE_recepta::OdczytajDaneDostepowe(const QString& AKluczRecepty) {
    FOstatniBlad.clear();
    FBlad = false;
    FKluczPakietu.clear();
    FKodPakietu.clear();
    FKluczRecepty = AKluczRecepty;
    Dane d;
    d.KluczRecepty = AKluczRecepty;
    const XmlNode element = WywolajZBledem(QStringLiteral("odczytDanychDostepowychPakietuRecept"), d);
    FKluczeRecept.clear();
    if (element.IsNull())
        return false;
    const OdczytDanychDostepowychPakietuReceptResponse r =
        CzytajOdczytDanychDostepowychPakietuRecept(element);
    SprawdzWynik(r.wynik, false);
    if (FBlad || !r.kodIKluczePakietuIReceptSpecified)
        return false;
    FKluczPakietu = r.kluczPakietuRecept;
    FKodPakietu = r.kodPakietuRecept;
    // The number of each key: a key goes to its position by number, never by its place in the list.
    for (const KluczINumerReceptyMT& k : r.kluczeINumeryRecept)
        FKluczeRecept << k.numerRecepty.extension + u'=' + k.kluczRecepty;
    return !FKluczPakietu.isEmpty();
}

// --- Published operations -------------------------------------------------------------------------------

bool TdmE_recepta::WyslijRecepte() {
    FBrakZadania = false;
    Operacja operacja(*this);
    const Naglowek& n = m_naglowek;
    PrzygotujPakiet();
    // The intent: what is about to be sent, before P1 may hold it.
    const QDateTime wyslano = KvnClock::Instance().Now();
    Transakcja([&] {
        for (const Pozycja& p : n.Pozycje)
            if (m_dokumenty.contains(p.Klucz))
                Wykonaj(QStringLiteral("UPDATE Recepty SET XML = ? WHERE KLUCZ = ?"),
                        {QString::fromUtf8(m_dokumenty.value(p.Klucz)), p.Klucz});
        Wykonaj(QStringLiteral("UPDATE NaglowekRecepty SET P1_WYSLANO = ? WHERE KLUCZ = ?"),
                {wyslano, n.Klucz});
    });
    QString idZadania = n.IdZadania;
    bool zapisano = false;
    ZapiszPakietRecept(idZadania, zapisano);

    // The outcome: which position each key names, by the document's number in the package.
    QHash<int, QString> klucze;
    bool zgodne = zapisano && !FBlad;
    if (zgodne) {
        for (const QString& linia : FKluczeRecept) {
            const int lp = linia.section(u'=', 0, 0).toInt();
            const QString klucz = linia.section(u'=', 1).trimmed();
            if (lp < 1 || lp > m_pakiet.size() || klucz.isEmpty() || klucze.contains(lp))
                zgodne = false;
            klucze.insert(lp, klucz);
        }
        if (klucze.size() != m_pakiet.size())
            zgodne = false;
    }
    bool podniesWersje = false;
    QString idDoZapisu;
    if (FBlad) {
        FBrakZadania = !n.IdZadania.isEmpty() && FBladMinor.contains(QStringLiteral("BrakZadania"));
        if (FBrakZadania) {
            FOstatniBlad +=
                QStringLiteral(" -> przekroczony czas na przetworzenie w P1, recepta do ponownego wysłania");
            podniesWersje = true;
        } else {
            FOstatniBlad += QStringLiteral(" -> recepty prawdopodobnie nie da się wysłać");
        }
    } else if (zapisano && !zgodne) {
        // P1 holds the package but its answer does not name our positions: nothing is stored,
        // so that the key recovery reads them by number.
        FBlad = true;
        FOstatniBlad = FOstatniBlad.isEmpty() ? kNiezgodne : kNiezgodne + u'\n' + FOstatniBlad;
    } else if (!zapisano) {
        idDoZapisu = idZadania;
    }
    if (!FOstatniBlad.isEmpty())
        FOstatniBlad = Teraz(QStringLiteral("Wysyłka ")) + FOstatniBlad;
    const bool zapiszKlucze = zapisano && zgodne;
    const QString root = m_nadawca.Firma->Id_podmiot + QStringLiteral(".2.1");
    Transakcja([&] {
        Wykonaj(QStringLiteral("UPDATE NaglowekRecepty SET P1_RESPONSE = ?, UWAGI = ?, P1_WYSLANO = ?, "
                               "P1_ID_ZADANIA = ? WHERE KLUCZ = ?"),
                {FResponse, FOstatniBlad, KvnClock::Instance().Now(),
                 idDoZapisu.isEmpty() ? QVariant() : QVariant(idDoZapisu), n.Klucz});
        if (podniesWersje)
            Wykonaj(QStringLiteral(
                        "UPDATE NaglowekRecepty SET P1_WERSJA = COALESCE(P1_WERSJA, 0) + 1 WHERE KLUCZ = ?"),
                    {n.Klucz});
        if (!zapiszKlucze)
            return;
        Wykonaj(QStringLiteral("UPDATE NaglowekRecepty SET P1_KOD_DOSTEPU = ?, P1_KLUCZ = ? WHERE KLUCZ = ?"),
                {FKodPakietu, FKluczPakietu, n.Klucz});
        for (const Pozycja& p : n.Pozycje)
            if (m_lp.contains(p.Klucz))
                Wykonaj(QStringLiteral(
                            "UPDATE Recepty SET P1_KLUCZ = ?, P1_ROOT = ?, P1_EXTENSION = ? WHERE KLUCZ = ?"),
                        {klucze.value(m_lp.value(p.Klucz)), root, p.Numer, p.Klucz});
    });
    return zapisano;
}

bool TdmE_recepta::OdczytDanychPakietu() {
    FOstatniBlad.clear();
    FBlad = false;
    Operacja operacja(*this);
    const Naglowek& n = m_naglowek;
    if (n.Pozycje.isEmpty())
        throw EKvnError(kBrakDanych);
    const bool znaleziono = WyszukajRecepteWystawiajacego(
        m_nadawca.Firma->Id_podmiot + QStringLiteral(".2.1"), n.Pozycje.first().Numer);
    // Only a search that P1 answered without error and that found nothing tells the prescription
    // is not there; any failure leaves what is stored, so that it is never sent twice.
    const bool nieMa = !znaleziono && !FBlad;
    bool odczytano = znaleziono && OdczytajDaneDostepowe(FKluczRecepty);
    QHash<QString, QString> klucze;
    if (odczytano) {
        for (const QString& linia : FKluczeRecept)
            klucze.insert(linia.section(u'=', 0, 0), linia.section(u'=', 1).trimmed());
        bool zgodne = klucze.size() == n.Pozycje.size();
        for (const Pozycja& p : n.Pozycje)
            zgodne = zgodne && !klucze.value(p.Numer).isEmpty();
        if (!zgodne) {
            odczytano = false;
            FBlad = true;
            FOstatniBlad = kNiezgodne;
        }
    }
    if (!FOstatniBlad.isEmpty())
        FOstatniBlad = Teraz(QStringLiteral("Pobranie danych ")) + FOstatniBlad;
    Transakcja([&] {
        if (odczytano) {
            Wykonaj(QStringLiteral(
                        "UPDATE NaglowekRecepty SET P1_ID_ZADANIA = NULL, P1_KOD_DOSTEPU = ?, P1_KLUCZ = ? "
                        "WHERE KLUCZ = ?"),
                    {FKodPakietu, FKluczPakietu, n.Klucz});
            for (const Pozycja& p : n.Pozycje)
                Wykonaj(QStringLiteral("UPDATE Recepty SET P1_KLUCZ = ?, P1_STATUS = NULL WHERE KLUCZ = ?"),
                        {klucze.value(p.Numer), p.Klucz});
        } else if (nieMa) {
            Wykonaj(QStringLiteral("UPDATE NaglowekRecepty SET P1_ID_ZADANIA = NULL, P1_KOD_DOSTEPU = NULL, "
                                   "P1_KLUCZ = NULL, P1_WYSLANO = NULL WHERE KLUCZ = ?"),
                    {n.Klucz});
            Wykonaj(QStringLiteral("UPDATE Recepty SET P1_KLUCZ = NULL, P1_STATUS = NULL WHERE RECEPTA = ?"),
                    {n.Klucz});
        }
        Wykonaj(QStringLiteral("UPDATE NaglowekRecepty SET UWAGI = ? WHERE KLUCZ = ?"),
                {FOstatniBlad, n.Klucz});
    });
    return odczytano;
}

bool TdmE_recepta::OdczytStatusow() {
    FOstatniBlad.clear();
    FBlad = false;
    Operacja operacja(*this);
    const Naglowek& n = m_naglowek;
    Dane d;
    d.KluczPakietu = n.KluczP1;
    const OdczytPakietuReceptResponse r =
        CzytajOdczytPakietuRecept(Wywolaj(QStringLiteral("odczytPakietuRecept"), d));
    SprawdzWynik(r.wynik, true);
    // Every answer must name a position of this header before any status is written.
    QList<std::pair<int, QString>> statusy;
    for (const ReceptaIWynikWeryfikacjiMT& e : r.pakietReceptIWynikowWeryfikacji) {
        const int nr = e.weryfikowanyDokument.numerReceptyWPakiecie;
        const auto p =
            std::find_if(n.Pozycje.cbegin(), n.Pozycje.cend(), [nr](const Pozycja& z) { return z.Nr == nr; });
        if (p == n.Pozycje.cend())
            throw EKvnError(kNiezgodne);
        statusy.append({p->Klucz, NazwaStatusuRecepty(e.statusRecepty)});
    }
    Transakcja([&] {
        for (const auto& [klucz, status] : statusy)
            Wykonaj(QStringLiteral("UPDATE Recepty SET P1_STATUS = ? WHERE KLUCZ = ?"), {status, klucz});
    });
    return true;
}

void TdmE_recepta::AnulujPozycjeRecepty(const Pozycja& APozycja) {
    FOstatniBlad.clear();
    NaPozycji(APozycja);
    Dane d;
    d.KluczRecepty = APozycja.KluczP1;
    d.PodpisaneAnulowanie = PodpiszAnulowanie(ZbudujDokumentAnulowania());
    const ZapisDokumentuAnulowaniaReceptyResponse r =
        CzytajZapisDokumentuAnulowaniaRecepty(Wywolaj(QStringLiteral("zapisDokumentuAnulowaniaRecepty"), d));
    ++FIloscPozycjiDoAnulowania;
    if (!SprawdzWynik(r.wynik, false)) {
        ++FIloscBledow;
        return;
    }
    int wynik = kPozytywny;
    if (r.wynikiWeryfikacjiDokumentuAnulowaniaSpecified) {
        FOstatniBlad =
            OpisWynikowRegul(QStringLiteral("Poz. %1").arg(APozycja.Nr), r.wynikWeryfikacjiZbioruRegul);
        wynik = r.wynikWeryfikacjiZbioruRegul.wynikWeryfikacji;
    }
    if (wynik == kBlad) {
        ++FIloscBledow;
        return;
    }
    ++FIloscAnulowanych;
    if (wynik == kOstrzezenie)
        ++FIloscOstrzezen;
    // Recorded right after its answer: a later position's failure does not undo it.
    Transakcja([&] {
        Wykonaj(QStringLiteral("UPDATE Recepty SET P1_STATUS = ? WHERE KLUCZ = ?"),
                {kAnulowana, APozycja.Klucz});
    });
}

bool TdmE_recepta::AnulowanieRecepty() {
    FOstatniBlad.clear();
    FBlad = false;
    FIloscPozycjiDoAnulowania = 0;
    FIloscAnulowanych = 0;
    FIloscOstrzezen = 0;
    FIloscBledow = 0;
    Operacja operacja(*this);
    const Naglowek& n = m_naglowek;
    TP1CertyfikatOperacji certyfikat;
    QString zebrane;
    for (const Pozycja& p : n.Pozycje) {
        if (FBlad)
            break;
        if (!p.Status.isEmpty() && p.Status != kWystawiona)
            continue;
        AnulujPozycjeRecepty(p);
        AddText(zebrane, QStringLiteral("\n"), FOstatniBlad);
    }
    if (!zebrane.isEmpty()) {
        QString tekst = Teraz(QStringLiteral("Anulowanie ")) + zebrane;
        if (!n.Uwagi.trimmed().isEmpty())
            tekst = QStringLiteral("\n\n") + tekst;
        Transakcja([&] {
            Wykonaj(QStringLiteral("UPDATE NaglowekRecepty SET UWAGI = ? WHERE KLUCZ = ?"),
                    {n.Uwagi + tekst, n.Klucz});
        });
    }
    return true;
}

bool TdmE_recepta::WyszukiwanieRecept(const QDateTime& dataOd, const QDateTime& DataDo,
                                      const QString& nazwaLeku, int Status, int nrStrony, KvnDataSet* Wykaz,
                                      int rozmiarStrony, int& Ilosc) {
    FOstatniBlad.clear();
    FBlad = false;
    PrzygotujDaneP1();
    const auto zwolnij = qScopeGuard([this] { ZwolnijPacjenta(); });
    if (m_pacjent->Root.isEmpty() || m_pacjent->Extension.isEmpty())
        throw EKvnError(QStringLiteral("Brak danych identyfikacyjnych pacjenta"));
    Dane d;
    d.Kryteria = {dataOd,   DataDo,        nazwaLeku,       Status,
                  nrStrony, rozmiarStrony, m_pacjent->Root, m_pacjent->Extension};
    const RozszerzoneWyszukiwanieReceptUslugobiorcyResponse r =
        CzytajRozszerzoneWyszukiwanieReceptUslugobiorcy(
            Wywolaj(QStringLiteral("rozszerzoneWyszukiwanieReceptUslugobiorcy"), d));
    SprawdzWynik(r.wynik, true);
    Ilosc = r.liczbaDokumentowSpecified ? r.liczbaDokumentow : 0;
    if (Wykaz == nullptr)
        return true;
    static const char* const rodzaje[] = {"Gotowy", "Recepturowy", "SSSPZ", "Wyrób medyczny"};
    static const char* const statusy[] = {"Wystawiona", "Zablokowana", "Zrealizowana",
                                          "częściowo zrealizowana", "Anulowana"};
    for (const WynikRozszerzonegoWyszukiwaniaReceptUslugobiorcyMT& w :
         r.wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy) {
        Wykaz->Append();
        Ustaw(*Wykaz, "DataWyst", w.dataWystawieniaRecepty);
        Ustaw(*Wykaz, "RealOd", w.dataRealizacjiOd.isValid() ? QVariant(w.dataRealizacjiOd) : QVariant());
        Ustaw(*Wykaz, "RealDo", w.dataRealizacjiDo.isValid() ? QVariant(w.dataRealizacjiDo) : QVariant());
        Ustaw(*Wykaz, "Nazwa", w.nazwaPrzepisanegoLeku);
        Ustaw(*Wykaz, "Rodzaj",
              w.rodzajLeku >= 0 && w.rodzajLeku < 4 ? QString::fromUtf8(rodzaje[w.rodzajLeku]) : QString());
        QString status = w.statusRecepty >= 0 && w.statusRecepty < 5
                             ? QString::fromUtf8(statusy[w.statusRecepty])
                             : QString();
        if (w.statusMozliwosciRealizacjiRecepty)
            status += QStringLiteral(", do realizacji");
        Ustaw(*Wykaz, "Status", status);
        Ustaw(*Wykaz, "Ilosc", IloscTekst(w.iloscLeku));
        Ustaw(*Wykaz, "Opakowanie", w.wielkoscOpakowania);
        Ustaw(*Wykaz, "Odplatnosc", w.poziomOdplatnosciRecepty);
        QStringList realizacja;
        for (const DaneDokumentuRealizacjiReceptyMT& dr : w.daneDokumentuRealizacjiRecepty)
            realizacja << dr.dataWystawieniaDokumentuRealizacji.toString(QStringLiteral("dd-MM-yyyy")) +
                              QStringLiteral(" --> wydano ") + IloscTekst(dr.iloscLeku) +
                              QStringLiteral(" opk. (") + dr.wielkoscOpakowania + QStringLiteral(")") +
                              QStringLiteral(" : ") + dr.nazwaWydanegoLeku;
        Ustaw(*Wykaz, "Realizacja", realizacja.join(u'\n'));
        Wykaz->Post();
    }
    return true;
}
