#pragma once

#include "p1/P1_AnulowanieSkierowania.h"
#include "p1/P1_Firma.h"
#include "p1/P1_LekarzPiel.h"
#include "p1/P1_Pacjent.h"
#include "p1/P1_SkierDiagZab.h"
#include "p1/P1_SkierDoSzpitala.h"
#include "p1/P1_SkierSpecjalistyka.h"
#include "p1/P1_Zlecenie.h"
#include "p1/P1_func.h"
#include "p1/P1_zaklad.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"
#include "platform/os/KvnClock.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/db/SessionTestBed.h"

#include <QMap>
#include <memory>

// The rows a P1 document is built from: a provider with its clinic, medical workers, guardians
// of patients, and the program's dictionaries; patients and orders are rows of in-memory datasets
// as the modules hand them over. The clock stands still on 5 March 2026.
class P1Test : public SysdbaSessionTest {
protected:
    static constexpr int kFirma = 1;
    static constexpr int kPoradnia = 10;
    static constexpr int kLekarz = 501, kDentysta = 502, kPielegniarka = 503, kPolozna = 504,
                         kRejestratorka = 505;
    static constexpr int kOpiekunPesel = 900, kOpiekunPaszport = 901, kOpiekunKoordynacja = 902,
                         kOpiekunBezId = 903;

    P1Test() : SysdbaSessionTest(TestProgram::Bound), m_zegar(QDateTime(QDate(2026, 3, 5), QTime(10, 0))) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        SessionDatabase& db = *database;
        db.Exec(QStringLiteral(
            "INSERT INTO Firmy (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRTELEFON, "
            "TYP_SWD, "
            "KOD_SWIADCZ, KSIEGA_REJESTROWA, P1_OID, REGON, REGON14) VALUES (1, 'Szpital Miejski', '00-950', "
            "'Warszawa', 'UL. Długa', '5', '22 123 45 67', 'PL', '071234567', '000000012345', "
            "'2.16.840.1.113883.3.4424.2.7.321', '012345678', '01234567800012')"));
        db.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, FIRMA, JEDNOSTKA, NRJEDNOSTKI, SYMBOL, "
                               "UMOWA, TELEFON, ADRKODPOCZTOWY, "
                               "ADRMIEJSCOWOSC, ADRUL_PLAC, ADRULICA, ADRDOM, ADRLOKAL, DANE) VALUES (10, "
                               "'Poradnia Kardiologiczna', 1, "
                               "'01', '021', '1100', '07/123/2026', '221234568', '00-951', 'Warszawa', "
                               "'ul.', 'Krótka', '7', '2', "
                               ":dane)"),
                {QStringLiteral("[Domyslne]\nNadrzednaNazwa=Przychodnia Specjalistyczna\n")});
        const struct {
            int klucz;
            const char *grupa, *typ, *symbol, *imie, *nazwisko, *spec1, *spec2, *telefon;
        } osoby[] = {
            {kLekarz, "L", "11", "1234567", "Jan", "Kowalski", "07", "", "600 100 200"},
            {kDentysta, "L", "12", "7654321", "Ewa", "Zębowska", "", "", ""},
            {kPielegniarka, "P", "", "0012345P", "Anna", "Nowak", "", "", ""},
            {kPolozna, "O", "", "0054321A", "Maria", "Wiśniewska", "", "", ""},
            {kRejestratorka, "A", "", "", "Zofia", "Rejestr", "", "", ""},
        };
        for (const auto& o : osoby)
            db.Exec(QStringLiteral(
                        "INSERT INTO Osoby (KLUCZ, NAZWA, GRUPA, TYP_PERSONELU, SYMBOL, IMIE, NAZWISKO, "
                        "SPEC1, SPEC2, SLBTELEFON, PESEL) VALUES (:k, :n, :g, :t, :s, :i, :na, :s1, :s2, "
                        ":tel, '70010112345')"),
                    {o.klucz, QStringLiteral("P1_%1").arg(o.klucz), QString::fromUtf8(o.grupa),
                     QString::fromUtf8(o.typ), QString::fromUtf8(o.symbol), QString::fromUtf8(o.imie),
                     QString::fromUtf8(o.nazwisko), QString::fromUtf8(o.spec1), QString::fromUtf8(o.spec2),
                     QString::fromUtf8(o.telefon)});
        const struct {
            int klucz;
            const char *pesel, *typ, *dowod, *panstwo;
        } opiekunowie[] = {
            {kOpiekunPesel, "80010112345", "", "", ""},
            {kOpiekunPaszport, "", "2", "FN 123", "UA"},
            {kOpiekunKoordynacja, "", "3", "NL 77", "NL"},
            {kOpiekunBezId, "", "", "", ""},
        };
        for (const auto& o : opiekunowie)
            db.Exec(QStringLiteral(
                        "INSERT INTO Pacjenci (KLUCZ, IMIE, NAZWISKO, PESEL, TYPDOWODU, DOWOD, ADRPANSTWO) "
                        "VALUES (:k, 'Halina', 'Opiekuńska', :p, :t, :d, :a)"),
                    {o.klucz, QString::fromUtf8(o.pesel), QString::fromUtf8(o.typ),
                     QString::fromUtf8(o.dowod), QString::fromUtf8(o.panstwo)});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        auto sekcja = [this](const char* nazwa, const char* tekst) {
            program->Params.SetSection(QLatin1String(nazwa), QString::fromUtf8(tekst), aplmOverWrite);
        };
        sekcja("KodyPanstwISO", "PL=616\nUA=804\nNL=528\nNO=578\nDE=276");
        sekcja("NazwyPanstwISO", "UA=Ukraina\nNL=Holandia\nDE=Niemcy");
        sekcja("SpecjalnosciLekarskie", "07=kardiologia\n13=chirurgia ogólna");
        sekcja("PoradnieSpecjalistyczne", "1100=Poradnia kardiologiczna\n1500=Poradnia chirurgii ogólnej");
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"),
                                         QStringLiteral("07"));
        program->Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("Klucz"),
                                         QString::number(kFirma));
        program->SetOrgUnitKey(kPoradnia);
        program->UserKey = kLekarz;
        program->UserGroup = QStringLiteral("L");
    }

    // A dataset of one row with the given text, integer and date fields.
    static std::unique_ptr<KvnDataSet> Wiersz(const QMap<QString, QVariant>& pola) {
        auto zbior = std::make_unique<KvnDataSet>();
        for (auto it = pola.cbegin(); it != pola.cend(); ++it) {
            const int typ = it.value().typeId();
            zbior->AddField(it.key(),
                            typ == QMetaType::Int         ? KvnFieldType::Integer
                            : typ == QMetaType::QDateTime ? KvnFieldType::DateTime
                                                          : KvnFieldType::Memo,
                            0);
        }
        zbior->CreateDataSet();
        zbior->Append();
        for (auto it = pola.cbegin(); it != pola.cend(); ++it)
            zbior->FieldByName(it.key()).SetValue(it.value());
        zbior->Post();
        return zbior;
    }

    // A patient with a PESEL and a residence address; the changes replace or add fields.
    static std::unique_ptr<KvnDataSet> Pacjent(const QMap<QString, QVariant>& zmiany = {}) {
        QMap<QString, QVariant> pola{
            {QStringLiteral("KLUCZ"), 4711},
            {QStringLiteral("NAZWISKO"), QStringLiteral("Pacjentowska")},
            {QStringLiteral("IMIE"), QStringLiteral("Barbara")},
            {QStringLiteral("DRUGIEIMIE"), QStringLiteral("Maria")},
            {QStringLiteral("PLEC"), QStringLiteral("K")},
            {QStringLiteral("DATAURODZENIA"), QDateTime(QDate(1985, 6, 15), QTime(0, 0))},
            {QStringLiteral("PESEL"), QStringLiteral("85061512345")},
            {QStringLiteral("TYPDOWODU"), QString()},
            {QStringLiteral("DOWOD"), QString()},
            {QStringLiteral("ADRPANSTWO"), QStringLiteral("PL")},
            {QStringLiteral("KASACHORYCH"), QStringLiteral("07")},
            {QStringLiteral("UBEZPIECZYCIEL"), 0},
            {QStringLiteral("MSZKODPOCZTOWY"), QStringLiteral("02-001")},
            {QStringLiteral("MSZMIEJSCOWOSC"), QStringLiteral("Warszawa")},
            {QStringLiteral("MSZULICA"), QStringLiteral("ul. Polna")},
            {QStringLiteral("MSZDOM"), QStringLiteral("12")},
            {QStringLiteral("MSZLOKAL"), QStringLiteral("3")},
            {QStringLiteral("MSZKODTERYT"), QStringLiteral("0918123")},
            {QStringLiteral("ADRKODPOCZTOWY"), QStringLiteral("05-800")},
            {QStringLiteral("ADRMIEJSCOWOSC"), QStringLiteral("Pruszków")},
            {QStringLiteral("ADRULICA"), QStringLiteral("ul. Leśna")},
            {QStringLiteral("ADRDOM"), QStringLiteral("1")},
            {QStringLiteral("ADRLOKAL"), QString()},
            {QStringLiteral("ADRKODTERYT"), QString()},
        };
        for (auto it = zmiany.cbegin(); it != zmiany.cend(); ++it)
            pola[it.key()] = it.value();
        return Wiersz(pola);
    }

    // An order of a specialist referral with its diagnoses (the order's own differs from the
    // principal one).
    static std::unique_ptr<KvnDataSet> Zlecenie(const QMap<QString, QVariant>& zmiany = {}) {
        QMap<QString, QVariant> pola{
            {QStringLiteral("KLUCZ"), 1234},
            {QStringLiteral("DATA"), QDateTime(QDate(2026, 3, 4), QTime(9, 30))},
            {QStringLiteral("CHOROBA"), QStringLiteral("I20.0")},
            {QStringLiteral("OPISCHOROBY"), QStringLiteral("Dusznica niestabilna")},
            {QStringLiteral("MKPM"), QStringLiteral("88.721")},
            {QStringLiteral("OPISPROCEDURY"), QStringLiteral("Echokardiografia")},
            {QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI"), QStringLiteral("N")},
            {QStringLiteral("DANE"),
             QStringLiteral("[Skierowanie]\nSpc_rodzaj=Leczenie\nSpc_poradnia_kod=1100\n"
                            "Spc_poradnia=Poradnia kardiologiczna\nDgn_poradnia_kod=7910\n"
                            "Dgn_poradnia=Pracownia echokardiografii\nSzp_oddzial_kod=4100\n"
                            "Szp_oddzial=Oddział kardiologiczny\n[Skierowanie.Spc_cel]\nKontrola po zawale\n"
                            "[Skierowanie.Spc_wykonano]\nEKG spoczynkowe\n[Skierowanie.Spc_pilnosc]\nPILNE\n"
                            "[Skierowanie.Dgn_rodzaj]\nEcho serca\n[Skierowanie.Dgn_cel]\nOcena frakcji\n"
                            "[Skierowanie.Szp_opis]\nDiagnostyka inwazyjna\n")},
        };
        for (auto it = zmiany.cbegin(); it != zmiany.cend(); ++it)
            pola[it.key()] = it.value();
        return Wiersz(pola);
    }

    static std::unique_ptr<KvnDataSet> Rozpoznania(const QString& zas = QStringLiteral("I25.2"),
                                                   const QString& wsp = QStringLiteral("E11")) {
        return Wiersz({{QStringLiteral("ChorobaZas1"), zas},
                       {QStringLiteral("OpisChZas1"), QStringLiteral("Przebyty zawał serca")},
                       {QStringLiteral("ChorobaWsp1"), wsp},
                       {QStringLiteral("OpisChWsp1"), QStringLiteral("Cukrzyca typu 2")}});
    }

    // The parties of the current user, unit and firm, with the patient given.
    struct Strony {
        TP1_Firma firma{0};
        TP1_zaklad zaklad{&firma, 0};
        TP1_LekarzPiel lekarz;
        std::unique_ptr<TP1_Pacjent> pacjent;

        explicit Strony(const KvnDataSet& wierszPacjenta) {
            lekarz.PobierzDane(0, {}, false);
            pacjent = std::make_unique<TP1_Pacjent>(wierszPacjenta, nullptr, nullptr);
        }
        TP1_Strony Widok() const { return {firma, zaklad, lekarz, *pacjent}; }
    };

    enum class Rodzaj { Specjalistyka, Badanie, Szpital, Anulowanie };

    // A whole document of the kind ready for signing.
    QByteArray Dokument(Rodzaj rodzaj, const KvnDataSet& zlecenie, const KvnDataSet& pacjent,
                        const KvnDataSet* rozpoznania) {
        Strony strony(pacjent);
        const TP1_Zlecenie dane(zlecenie, rozpoznania);
        XmlDocument dokument;
        std::unique_ptr<TP1_DokumentSkierowania> skierowanie;
        switch (rodzaj) {
        case Rodzaj::Specjalistyka:
            skierowanie = std::make_unique<TP1_SkierSpecjalistyka>(dokument, strony.firma, dane);
            break;
        case Rodzaj::Badanie:
            skierowanie = std::make_unique<TP1_SkierDiagZab>(dokument, strony.firma, dane,
                                                             TP1_SkierDiagZab::kTytulBadanie);
            break;
        case Rodzaj::Szpital:
            skierowanie = std::make_unique<TP1_SkierDoSzpitala>(dokument, strony.firma, dane);
            break;
        case Rodzaj::Anulowanie: {
            TP1_AnulowanieSkierowania anulowanie(dokument, strony.firma, dane);
            anulowanie.Wypelnij(strony.Widok(), anulowanyRoot, anulowanyNumer);
            return anulowanie.Tekst();
        }
        }
        skierowanie->Wypelnij(strony.Widok());
        return skierowanie->Tekst();
    }

    QString anulowanyRoot;
    QString anulowanyNumer;
    KvnClockScope m_zegar;
};
