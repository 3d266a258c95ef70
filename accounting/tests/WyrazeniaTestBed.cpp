#include "accounting/tests/WyrazeniaTestBed.h"

#include "accounting/dmWyrazenia.h"
#include "framework/session/KvnStatementCount.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"

namespace {

int g_klucz = 5000;

} // namespace

void WyrazeniaKsiegTest::SetUpTestSuite() {
    KsiegiTest::SetUpTestSuite();
    SessionDatabase& db = *database;
    const char* dokument =
        "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, DATA_REJ, TYP, DEFINICJA, "
        "ZATWIERDZIL, VATROK, VATMIESIAC, VATTYP, VATKOSZTOWY, NETTO, VAT, RAZEM, DANE) VALUES "
        "(:k, :r, :m, :d, :t, :def, :z, :vr, :vm, :vt, :vk, :n, :v, :b, :dane)";
    const char* linia =
        "INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, KLUCZE, WINIEN, MA) "
        "VALUES (:d, :lp, :r, :m, :k, :wn, :ma)";
    const struct {
        int klucz, miesiac;
        QDate data;
        int zatwierdzil;
        std::vector<std::tuple<const char*, const char*, const char*>> linie;
    } dokumenty[] = {
        {801, 0, QDate(Rok, 1, 1), 1, {{";000010;000011;", "1000", "0"}, {";000080;", "0", "1000"}}},
        {802, 1, QDate(Rok, 1, 15), 1, {{";000010;000011;", "100", "0"}, {";000020;000021;", "0", "100"}}},
        {803,
         2,
         QDate(Rok, 2, 10),
         0,
         {{";000010;000011;", "50", "0"}, {";000010;000012;", "30", "0"}, {";000090;", "0", "80"}}},
        {804, 3, QDate(Rok, 3, 5), 1, {{";000010;000012;", "0", "20"}, {";000090;", "20", "0"}}},
    };
    for (const auto& d : dokumenty) {
        db.Exec(dokument, {d.klucz, Rok, d.miesiac, d.data, "P", 103, d.zatwierdzil, QVariant(), QVariant(),
                           QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
        int lp = 0;
        for (const auto& [klucze, wn, ma] : d.linie)
            db.Exec(linia, {d.klucz, ++lp, Rok, d.miesiac, klucze, wn, ma});
    }
    // VAT registers of March: net 70 at rate A with VAT 16.10 (2.10 of it to costs), and 30 free.
    db.Exec(dokument,
            {810, Rok, 3, QDate(Rok, 3, 20), "Z", 102, 1, Rok, 3, "O", 0, "100", "16.1", "116.1", ""});
    db.Exec("INSERT INTO RejestryVAT (KLUCZ, DOKUMENT, WERSJA, ROK, MIESIAC) VALUES (811, 810, 0, :r, 3)",
            {Rok});
    const char* pozycja =
        "INSERT INTO PozycjeRejestruVAT (KLUCZ, REJESTR, LP, VATROK, VATMIESIAC, TYPVAT, VATTYP, "
        "DLAURZEDU, WIERSZVAT7, NETTO, VAT, VAT_KOSZTY, BRUTTO) VALUES (:k, 811, :lp, :r, 3, :t, "
        ":vt, :u, :w, :n, :v, :vk, :b)";
    db.Exec(pozycja, {812, 1, Rok, "A", "O", "ZO", QVariant(), "70", "16.1", "2.1", "86.1"});
    db.Exec(pozycja, {813, 2, Rok, "Z", "O", "ZO", "15", "30", "0", "0", "30"});
    // April: a purchase invoice by its lines, one line corrected down by 40 / 9.20; and a sales
    // document settled in part (P) with no percent of its own.
    db.Exec(dokument, {820, Rok, 4, QDate(Rok, 4, 2), "Z", 102, 1, Rok, 4, "O", 0, "60", "13.8", "73.8", ""});
    const char* liniaFaktury =
        "INSERT INTO SpecyfikacjaFaktury (KLUCZ, DOKUMENT, LP, VATTYP, TYPVAT, LPORYGINALU, NETTO, VAT, "
        "BRUTTO, VAT_KOSZTY) VALUES (:k, 820, :nr, 'O', 'A', :lp, :n, :v, :b, 0)";
    db.Exec(liniaFaktury, {821, 1, 0, "100", "23", "123"});
    db.Exec(liniaFaktury, {822, 2, 1, "40", "9.2", "49.2"});
    db.Exec(dokument, {830, Rok, 4, QDate(Rok, 4, 3), "F", 101, 1, Rok, 4, "P", 0, "200", "46", "246",
                       "[Netto]\r\nA=200\r\n[Vat]\r\nA=46\r\n"});
}

void WyrazeniaKsiegTest::SetUp() {
    KsiegiTest::SetUp();
    // The yearly share of VAT counted as cost.
    program->Params.WriteAsString(QStringLiteral("%1:InneParametry").arg(Rok),
                                  QStringLiteral("ProcVatKoszty"), QStringLiteral("40"));
    dane = std::make_unique<TRoczneDaneFinansowe>(0, Rok);
    modul = dynamic_cast<TdmWyrazenia*>(&dane->dmWyrazenia());
    ASSERT_NE(modul, nullptr);
}

void WyrazeniaKsiegTest::TearDown() {
    modul = nullptr;
    dane.reset();
    KsiegiTest::TearDown();
}

int WyrazeniaKsiegTest::Wyrazenie(const DefWyrazenia& def) {
    const int klucz = ++g_klucz;
    const bool zastrzezona = def.operacja.startsWith(u'$');
    const QString ident = !def.ident.isEmpty() ? def.ident
                          : zastrzezona        ? QString()
                                               : QStringLiteral("W%1").arg(klucz);
    const auto n = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    database->Exec(
        "INSERT INTO Wyrazenia (ROK, KLUCZ, OPERACJA, IDENT, NAZWA, KLUCZE, SZABLON, STRONA, POCZ_OKRESU, "
        "KON_OKRESU, WSPOLCZYNNIK, ZAOKRAGLENIE, TYPDOTYCZY, DOTYCZY, REJESTRY, ROZL_VAT, RODZAJ_VAT, "
        "EWIDENCJA, WIERSZVAT7) VALUES (:r, :k, :o, :i, :n, :kl, :s, :st, :p, :ko, :w, :z, :t, :d, :rj, :rv, "
        ":rd, :e, :wv)",
        {Rok, klucz, def.operacja, n(ident), QStringLiteral("Wyrażenie %1").arg(klucz), n(def.klucze),
         n(def.szablon), def.strona, def.pocz, def.kon, QString::fromLatin1(def.wspolczynnik),
         def.zaokraglenie, n(def.typDotyczy), def.dotyczy > 0 ? QVariant(def.dotyczy) : QVariant(),
         n(def.rejestry), n(def.rozlVat), n(def.rodzajVat), n(def.ewidencja), n(def.wierszVat7)});
    return klucz;
}

int WyrazeniaKsiegTest::Stala(const char* wartosc) {
    DefWyrazenia d;
    d.operacja = QStringLiteral("CNST");
    d.wspolczynnik = wartosc;
    return Wyrazenie(d);
}

void WyrazeniaKsiegTest::Argument(int wyrazenie, int argument, const char* znak, int lp) {
    database->Exec("INSERT INTO Argumenty (ROK, WYRAZENIE, ARGUMENT, ZNAK, LP) VALUES (:r, :w, :a, :z, :lp)",
                   {Rok, wyrazenie, argument, QString::fromLatin1(znak), lp});
}

double WyrazeniaKsiegTest::Wartosc(int klucz, const QString& typ, int dotyczy) {
    return modul->WartoscWyrazenia(klucz, QDate(Rok, 1, 1), QDate(Rok, 4, 1), 1, 3, typ, dotyczy, 0);
}

qint64 WyrazeniaKsiegTest::Polecenia() const {
    return KvnStatementCount();
}
