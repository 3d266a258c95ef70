#include "registers/visit/oDaneWizyty.h"

#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "platform/core/KvnError.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmPobyty.h"

#include <QDate>

namespace {

// Stays discharged before this day may rest on a document of their own and need no answer for
// every day.
const QDate kNoweZasady(2013, 2, 1);

const QString kPoczatek = QStringLiteral("DOK_UBEZP_POCZATEK");
const QString kKoniec = QStringLiteral("DOK_UBEZP_KONIEC");

QDate Dzien(const QDateTime& value) {
    return value.isValid() ? value.date() : QDate();
}

QDateTime Polnoc(const QDate& day) {
    return QDateTime(day, QTime(0, 0));
}

void Ustaw(KvnDataSet& d, const QString& name, const QString& value) {
    d.FieldByName(name).SetAsString(value);
}

void UstawDzien(KvnDataSet& d, const QString& name, const QDate& day) {
    d.FieldByName(name).SetAsDateTime(Polnoc(day));
}

// The current eWUS answer or statement of the walk: its day (invalid when the answers ran out)
// and kind.
struct Odpowiedz {
    QDate E;
    QString T;
};

Odpowiedz Czytaj(const KvnDataSet& odpowiedzi) {
    if (!odpowiedzi.Active() || odpowiedzi.Eof())
        return {};
    return {Dzien(odpowiedzi.FieldByName(QStringLiteral("DATA_CWU")).AsDateTime()),
            TekstJesliJest(odpowiedzi, QStringLiteral("TEST_CWU"))};
}

// Passes over the answers of the day and reads the first answer of a later day.
Odpowiedz NastepnyDzien(KvnDataSet& odpowiedzi, const QDate& day) {
    while (!odpowiedzi.Eof() && Czytaj(odpowiedzi).E == day)
        odpowiedzi.Next();
    return Czytaj(odpowiedzi);
}

// Drops the rows posted or being edited but not yet written.
void Wycofaj(KvnDataSet* d) {
    if (!d || !d->Active())
        return;
    if (Edytowany(*d))
        d->Cancel();
    if (d->ChangeCount() > 0)
        d->CancelUpdates();
}

} // namespace

bool TobjDaneWizyty::UtworzUprawnieniaPobytu(int APobyt, int AWizyta, const QDateTime& APrz_data,
                                             const QDateTime& AWyp_data,
                                             TdmSwiadczeniaPacjenta& AdmSwiadczeniaPacjenta,
                                             KvnDataSet* APlikPobytu, bool ZapiszCoJest) {
    if (APobyt <= 0)
        return true;
    const QDate P = Dzien(APrz_data);
    const QDate W = Dzien(AWyp_data);
    int lp = 0;
    bool wynik = true;

    KvnDataSet* pobyt = APlikPobytu;
    bool otwartyTutaj = false;
    if (!pobyt) {
        TKvnClientDataSet* pobyty = dmPobyty()->Pobyty();
        if (!pobyty->Active() || pobyty->IsEmpty() || dmPobyty()->KluczPobytu() != APobyt ||
            pobyty->FieldByName(QStringLiteral("KLUCZ")).AsInteger() != APobyt) {
            dmPobyty()->SetKluczPobytu(APobyt);
            otwartyTutaj = true;
        }
        pobyt = pobyty;
    }
    TKvnClientDataSet* odpowiedzi = dmPacjenci()->Odpowiedzi_EWUS();
    KvnDataSet* uprawnienia = AdmSwiadczeniaPacjenta.Uprawnienia();
    // The restriction of the answers is lifted, and what the routine opened closed, however it ends.
    struct Sprzatanie {
        TobjDaneWizyty* obj;
        bool otwartyTutaj;
        KvnDataSet* odpowiedzi;
        KvnDataSet* uprawnienia;
        ~Sprzatanie() {
            try {
                obj->dmPacjenci()->FiltrowanieEwus(QDateTime(), QDateTime());
                if (!otwartyTutaj)
                    return;
                obj->dmPobyty()->PobytyWyczysc();
                odpowiedzi->Close();
                uprawnienia->Close();
            } catch (const std::exception&) {
                // Closing lists never hides the error that ended the generation.
            }
        }
    } sprzatanie{this, otwartyTutaj, odpowiedzi, uprawnienia};

    const QString instytucja = TekstJesliJest(*pobyt, QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI"));
    QString B;
    if (instytucja == u"N") {
        B = TekstJesliJest(*pobyt, QStringLiteral("DOK_UBEZP_ODDZIAL_NFZ"));
        if (B.isEmpty())
            throw EKvnError(QStringLiteral("Brak danych o oddziale NFZ"));
    }

    const bool szpital = RodzajObiektu() == u"S";
    bool wlasny = false;
    if (szpital) {
        const QString dokument = TekstJesliJest(*pobyt, QStringLiteral("DOK_UBEZP_TYP_DOKUM"));
        const QString tytul = TekstJesliJest(*pobyt, QStringLiteral("DOK_UBEZP_TYTUL_UBEZP"));
        if (dokument.isEmpty())
            wlasny = (tytul.isEmpty() || tytul == u"U") && instytucja == u"N" && W < kNoweZasady;
        else
            wlasny = !(dokument == u"W" && tytul == u"EL") && dokument != u"O";
        if (instytucja != u"N" && !wlasny)
            throw EKvnError(QStringLiteral("Błedny opis uprawnień przy przyjęciu do szpitala"));
    }

    // A row of the stay's own document from P to its end, which becomes the day reached.
    const auto zDokumentuPobytu = [&](const QDate& koniec) {
        AdmSwiadczeniaPacjenta.UprawnieniaAppend();
        uprawnienia->FieldByName(QStringLiteral("LP")).SetAsInteger(++lp);
        uprawnienia->FieldByName(QStringLiteral("POBYT")).SetAsInteger(APobyt);
        uprawnienia->FieldByName(QStringLiteral("WIZYTA")).SetAsInteger(AWizyta);
        uprawnienia->FieldByName(QStringLiteral("IDENT")).SetAsInteger(0);
        UstawDzien(*uprawnienia, kPoczatek, P);
        UstawDzien(*uprawnienia, kKoniec, koniec);
        // The payer is the stay's, not the one a new entitlement starts with.
        uprawnienia->FieldByName(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")).Clear();
        uprawnienia->FieldByName(QStringLiteral("DOK_UBEZP_ODDZIAL_NFZ")).Clear();
        KopiujPola(*pobyt, *uprawnienia, {}, {}, false, true, false, false);
        if (TekstJesliJest(*uprawnienia, QStringLiteral("DOK_UBEZP_TYTUL_UBEZP")).isEmpty())
            Ustaw(*uprawnienia, QStringLiteral("DOK_UBEZP_TYTUL_UBEZP"), QStringLiteral("U"));
        if (TekstJesliJest(*uprawnienia, QStringLiteral("DOK_UBEZP_TYTUL_UBEZP")) == u"U" &&
            TekstJesliJest(*uprawnienia, QStringLiteral("DOK_UBEZP_TYP_DOKUM")).isEmpty())
            Ustaw(*uprawnienia, QStringLiteral("DOK_UBEZP_TYP_DOKUM"), QStringLiteral("R"));
        uprawnienia->Post();
        return koniec;
    };

    bool luka = false;
    try {
        AdmSwiadczeniaPacjenta.UprawnieniaOtworz(APobyt, AWizyta);
        if (!uprawnienia->IsEmpty())
            throw EKvnError(QStringLiteral("Uprawnienia dla pobytu już wygenerowano"));

        if (instytucja == u"N" || !szpital) {
            if (!APlikPobytu) {
                odpowiedzi->Close();
                odpowiedzi->QuickExecSQL({QStringLiteral("SELECT * FROM ODPOWIEDZI_EWUS"),
                                          QStringLiteral("WHERE pacjent = :pac"),
                                          QStringLiteral("ORDER BY Data_cwu")},
                                         {pobyt->FieldByName(QStringLiteral("PACJENT")).AsInteger()});
            }
            dmPacjenci()->FiltrowanieEwus(Polnoc(P), Polnoc(W));
            bool komplet = MaWiersz(*odpowiedzi);

            if (W < kNoweZasady) {
                // The answers must follow day after day from the admission to the discharge.
                if (komplet) {
                    QDate D = P.addDays(-1);
                    QDate E;
                    odpowiedzi->First();
                    while (komplet && D < W && !odpowiedzi->Eof()) {
                        E = Czytaj(*odpowiedzi).E;
                        if (D < E)
                            D = D.addDays(1);
                        komplet = D == E;
                        odpowiedzi->Next();
                    }
                    odpowiedzi->First();
                    if (komplet && E < W)
                        komplet = false;
                }
                if (!komplet)
                    wynik = false;
            } else if (!komplet && !wlasny) {
                throw EKvnError(QStringLiteral("Brak danych z e-WUŚ / oświadczeń"));
            }

            QDate D = P.addDays(-1);
            if (odpowiedzi->Active())
                odpowiedzi->First();
            Odpowiedz o = Czytaj(*odpowiedzi);

            if (wlasny && !komplet && W < kNoweZasady)
                D = zDokumentuPobytu(W);
            else if (wlasny && (!o.E.isValid() || o.E > P))
                D = zDokumentuPobytu(o.E.isValid() && P < W && P < o.E ? o.E.addDays(-1) : W);

            if (komplet) {
                while (D < W) {
                    D = D.addDays(1);
                    if (D != o.E) {
                        if (!ZapiszCoJest)
                            throw EKvnError(QStringLiteral("Brak kompletu danych eWUŚ / oświadczeń"));
                        luka = true;
                        continue;
                    }
                    AdmSwiadczeniaPacjenta.UprawnieniaAppend();
                    const int klucz = uprawnienia->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
                    uprawnienia->FieldByName(QStringLiteral("LP")).SetAsInteger(++lp);
                    uprawnienia->FieldByName(QStringLiteral("POBYT")).SetAsInteger(APobyt);
                    uprawnienia->FieldByName(QStringLiteral("WIZYTA")).SetAsInteger(AWizyta);
                    uprawnienia->FieldByName(QStringLiteral("IDENT")).SetAsInteger(0);
                    Ustaw(*uprawnienia, QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI"), QStringLiteral("N"));
                    Ustaw(*uprawnienia, QStringLiteral("DOK_UBEZP_ODDZIAL_NFZ"), B);
                    if (o.T == u"11") {
                        Ustaw(*uprawnienia, QStringLiteral("DOK_UBEZP_TYP_DOKUM"), QStringLiteral("W"));
                        Ustaw(*uprawnienia, QStringLiteral("DOK_UBEZP_TYTUL_UBEZP"), QStringLiteral("EL"));
                        Ustaw(*uprawnienia, QStringLiteral("DOK_UBEZP_NUMER"),
                              Ewus_numer_Z_XML(odpowiedzi->FieldByName(QStringLiteral("DANE")).AsString()));
                        odpowiedzi->Edit();
                        odpowiedzi->FieldByName(QStringLiteral("NR_OSW")).SetAsInteger(klucz);
                        odpowiedzi->Post();
                    } else if (o.T == u"OSW" || o.T == u"OSO") {
                        Ustaw(*uprawnienia, QStringLiteral("DOK_UBEZP_TYP_DOKUM"), QStringLiteral("O"));
                        Ustaw(*uprawnienia, QStringLiteral("DOK_UBEZP_OSW_TYP"),
                              o.T == u"OSW" ? QStringLiteral("P") : QStringLiteral("O"));
                        Ustaw(*uprawnienia, QStringLiteral("DOK_UBEZP_TYTUL_UBEZP"),
                              TekstJesliJest(*odpowiedzi, QStringLiteral("DOK_UBEZP_TYTUL_UBEZP")));
                        Ustaw(*uprawnienia, QStringLiteral("DOK_UBEZP_OSW_PDST"),
                              TekstJesliJest(*odpowiedzi, QStringLiteral("DOK_UBEZP_OSW_PDST")));
                        Ustaw(*uprawnienia, QStringLiteral("DOK_UBEZP_NUMER"),
                              TekstJesliJest(*odpowiedzi, QStringLiteral("NR_OSW")));
                    }
                    UstawDzien(*uprawnienia, QStringLiteral("DOK_UBEZP_DATA_WYST"), D);
                    UstawDzien(*uprawnienia, kPoczatek, D);
                    const bool oswiadczenie = o.T != u"11";
                    o = NastepnyDzien(*odpowiedzi, D);
                    // A statement covers the days up to the next answer, or to the discharge.
                    if (oswiadczenie)
                        D = o.E.isValid() ? o.E.addDays(-1) : W;
                    UstawDzien(*uprawnienia, kKoniec, D);
                    uprawnienia->Post();
                }
            }
        } else {
            zDokumentuPobytu(W);
        }

        WTransakcji(&AdmSwiadczeniaPacjenta, [&] {
            if (uprawnienia->ChangeCount() > 0)
                uprawnienia->ApplyUpdates(0);
            if (odpowiedzi->Active() && odpowiedzi->ChangeCount() > 0)
                odpowiedzi->ApplyUpdates(0);
        });
    } catch (...) {
        Wycofaj(uprawnienia);
        Wycofaj(odpowiedzi);
        throw;
    }
    if (luka)
        ShowMsg(QStringLiteral("UWAGA\n\r\n\rBrak kompletu danych eWUŚ / oświadczeń"));
    return wynik;
}

bool TobjDaneWizyty::UtworzUprawnieniaZeSwiadczen(int APacjent, int APobyt, int AWizyta,
                                                  const QDateTime& APrz_data,
                                                  TdmSwiadczeniaPacjenta& AdmSwiadczeniaPacjenta) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const QDate przyjecie = Dzien(APrz_data);
    TKvnDataSetProvider* provider = nullptr;
    std::unique_ptr<QObject> wlasciciel = std::make_unique<QObject>();
    TKvnClientDataSet* swiadczenia =
        NowyZbiorRejestru(wlasciciel.get(), QStringLiteral("Swiadczenia"), provider);
    swiadczenia->QuickExecSQL(
        {QStringLiteral("SELECT data_od, data_do FROM Swiadczenia_pacjenta"), QStringLiteral("WHERE"),
         QStringLiteral("  pobyt = :pobyt AND data_od < :przyjecie AND"),
         QStringLiteral("  DoKasy = 'T' AND (BlokadaNfz IS NULL OR BlokadaNfz <> 'T') AND"),
         QStringLiteral("  (Anulowano IS NULL OR Anulowano <> 'T') ")},
        {APobyt, Polnoc(przyjecie)});
    if (swiadczenia->IsEmpty())
        return true;

    auto query = db.NewQuery();
    const auto oddzial = db.QuickExecSQL(
        *query,
        {QStringLiteral("SELECT DOK_UBEZP_ODDZIAL_NFZ FROM Pobyty"), QStringLiteral("WHERE klucz = :klucz")},
        {APobyt}, QStringLiteral("DOK_UBEZP_ODDZIAL_NFZ"));
    const QString B = oddzial ? oddzial->AsString().trimmed() : QString();
    if (B.isEmpty())
        throw EKvnError(QStringLiteral("Brak danych o oddziale NFZ"));

    const auto maks = db.QuickExecSQL(*query,
                                      {QStringLiteral("SELECT MAX(Lp) AS Lp FROM Uprawnienia"),
                                       QStringLiteral("WHERE pobyt = :pobyt AND wizyta = :wizyta")},
                                      {APobyt, AWizyta}, QStringLiteral("LP"));
    int lp = maks ? maks->AsInteger() : 0;
    AdmSwiadczeniaPacjenta.UprawnieniaOtworz(APobyt, AWizyta);
    KvnDataSet* uprawnienia = AdmSwiadczeniaPacjenta.Uprawnienia();

    TKvnClientDataSet* odpowiedzi =
        NowyZbiorRejestru(wlasciciel.get(), QStringLiteral("Odpowiedzi"), provider);
    bool wynik = false;
    int potrzebne = 0;
    int znalezione = 0;
    for (swiadczenia->First(); !swiadczenia->Eof(); swiadczenia->Next()) {
        const QDate pierwszy = Dzien(swiadczenia->FieldByName(QStringLiteral("DATA_OD")).AsDateTime());
        QDate ostatni = przyjecie.addDays(-1);
        const KvnField& doDnia = swiadczenia->FieldByName(QStringLiteral("DATA_DO"));
        if (!doDnia.IsNull() && Dzien(doDnia.AsDateTime()) < ostatni)
            ostatni = Dzien(doDnia.AsDateTime());
        if (ostatni < pierwszy)
            continue;
        potrzebne += int(pierwszy.daysTo(ostatni)) + 1;
        for (QDate D = pierwszy; D <= ostatni; D = D.addDays(1)) {
            odpowiedzi->Close();
            odpowiedzi->QuickExecSQL(
                {QStringLiteral("SELECT * FROM ODPOWIEDZI_EWUS"),
                 QStringLiteral(
                     "WHERE pacjent = :pac AND Data_cwu >= :pocz AND Data_cwu < :kon AND Test_cwu = '11' "),
                 QStringLiteral("ORDER BY Data_cwu")},
                {APacjent, Polnoc(D), Polnoc(D.addDays(1))});
            if (odpowiedzi->IsEmpty())
                continue;
            ++znalezione;
            const QDate E = Dzien(odpowiedzi->FieldByName(QStringLiteral("DATA_CWU")).AsDateTime());
            if (db.IsRecord(*query,
                            {QStringLiteral("SELECT Klucz FROM Uprawnienia"), QStringLiteral("WHERE"),
                             QStringLiteral("  pobyt = :pobyt AND wizyta = :wizyta AND"),
                             QStringLiteral("  Dok_ubezp_poczatek >= :pocz AND Dok_ubezp_poczatek < :kon")},
                            {APobyt, AWizyta, Polnoc(D), Polnoc(D.addDays(1))}))
                continue;
            AdmSwiadczeniaPacjenta.UprawnieniaAppend();
            uprawnienia->FieldByName(QStringLiteral("LP")).SetAsInteger(++lp);
            uprawnienia->FieldByName(QStringLiteral("POBYT")).SetAsInteger(APobyt);
            uprawnienia->FieldByName(QStringLiteral("WIZYTA")).SetAsInteger(AWizyta);
            uprawnienia->FieldByName(QStringLiteral("IDENT")).SetAsInteger(0);
            Ustaw(*uprawnienia, QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI"), QStringLiteral("N"));
            Ustaw(*uprawnienia, QStringLiteral("DOK_UBEZP_ODDZIAL_NFZ"), B);
            Ustaw(*uprawnienia, QStringLiteral("DOK_UBEZP_TYP_DOKUM"), QStringLiteral("W"));
            Ustaw(*uprawnienia, QStringLiteral("DOK_UBEZP_TYTUL_UBEZP"), QStringLiteral("EL"));
            Ustaw(*uprawnienia, QStringLiteral("DOK_UBEZP_NUMER"),
                  Ewus_numer_Z_XML(odpowiedzi->FieldByName(QStringLiteral("DANE")).AsString()));
            UstawDzien(*uprawnienia, QStringLiteral("DOK_UBEZP_DATA_WYST"), E);
            UstawDzien(*uprawnienia, kPoczatek, E);
            UstawDzien(*uprawnienia, kKoniec, E);
            uprawnienia->Post();
            AdmSwiadczeniaPacjenta.UprawnieniaZapisz();
            wynik = true;
        }
    }
    if (znalezione < potrzebne)
        wynik = false;
    return wynik;
}
