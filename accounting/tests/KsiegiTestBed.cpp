#include "accounting/tests/KsiegiTestBed.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/dmWyrazenia.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"

#include "framework/program/KvnProgram.h"

namespace {

void Plan(SessionDatabase& db, int rok) {
    const char* row =
        "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, "
        "BILANS) VALUES (:k, :rok, :t, :r, :n, :d, :nazwa, :s, :b)";
    // 201 two sub-accounts, 202 one alone, 203 a level of firms, 550 a level by the dictionary
    // of cost centres, 999 off balance; 70 is a dictionary of another kind.
    const struct {
        int klucz;
        const char* typ;
        const char* rodzaj;
        int nadrzedny;
        int dotyczy;
        const char* symbol;
        const char* bilans;
    } rows[] = {
        {1, "P", "S", 0, 0, "", ""},      {10, "K", "S", 1, 0, "201", "A"}, {11, "K", "A", 10, 0, "01", ""},
        {12, "K", "A", 10, 0, "02", ""},  {20, "K", "S", 1, 0, "202", "A"}, {21, "K", "A", 20, 0, "01", ""},
        {30, "K", "S", 1, 0, "203", "A"}, {31, "K", "K", 30, 0, "", ""},    {40, "K", "S", 1, 0, "550", "W"},
        {41, "K", "W", 40, 60, "", ""},   {60, "D", "X", 0, 0, "", ""},     {61, "S", "A", 60, 0, "U1", ""},
        {62, "S", "A", 60, 0, "U2", ""},  {63, "S", "A", 60, 0, "U10", ""}, {70, "D", "X", 0, 0, "", ""},
        {71, "S", "A", 70, 0, "Z1", ""},  {80, "K", "S", 1, 0, "999", "Z"}, {90, "K", "S", 1, 0, "100", "A"}};
    for (const auto& r : rows)
        db.Exec(row, {r.klucz, rok, r.typ, r.rodzaj, r.nadrzedny, r.dotyczy, QStringLiteral("Składnik"),
                      r.symbol, r.bilans});
}

void Definicje(SessionDatabase& db, int rok) {
    const char* def = "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, "
                      "BEZWYKSIEGOWANIA, KLUCZE_DRK, KLUCZE_URK, DANE) VALUES (:k, :rok, :t, :r, :p, :n, :b, "
                      ":drk, :urk, :dane)";
    const struct {
        int klucz;
        const char* typ;
        const char* rodzaj;
        const char* podrodzaj;
        const char* nazwa;
        const char* bez;
        const char* drk;
        const char* urk;
        const char* dane;
    } rows[] = {
        {100, "F", "F", "EXP", "Faktury eksportowe", "", "", "", "[Waluta]\r\nWaluta=N\r\n"},
        {101, "F", "F", "XXX", "Faktury sprzedaży", "", "", "", "[Domyslne]\r\nRozliczenieVat=N\r\n"},
        {102, "Z", "Z", "XXX", "Faktury zakupu", "", "", "", "[Waluta]\r\nWaluta=T\r\n"},
        {103, "P", "PK", "", "Polecenia księgowania", "b", "", "", ""},
        {104, "K", "RK", "", "Raport kasowy", "", ";000090;", "", ""},
        {105, "B", "WB", "", "Wyciąg bankowy", "", ";000090;", ";000090;", ""},
        {110, "k", "KP", "", "Wpłata do kasy", "", "", "", ""},
        {111, "k", "KW", "", "Wypłata z kasy", "", "", "", ""},
        {120, "b", "BW", "", "Wpływ na rachunek", "", "", "", ""},
        {130, "E", "RW", "", "Rozchody apteczki", "", "", "", ""},
    };
    for (const auto& r : rows)
        db.Exec(def, {r.klucz, rok, r.typ, r.rodzaj, r.podrodzaj, QString::fromUtf8(r.nazwa), r.bez, r.drk,
                      r.urk, r.dane});
    // The cash report posts to the cash account itself.
    db.Exec("UPDATE DefinicjeDokKsiegowych SET KLUCZE = ';000090;' WHERE KLUCZ = 104");
    const char* line = "INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, "
                       "STRONA, DANE) VALUES (:d, :rok, :lp, :ident, 'K', :szablon, :strona, :dane)";
    const struct {
        int definicja;
        int lp;
        const char* ident;
        const char* szablon;
        const char* strona;
        const char* dane;
    } lines[] = {{110, 2, "B", "100", "W", ""},
                 {110, 1, "A", "201-??", "M", "[Dekretacja]\r\nProcent=12,5\r\nKorektaVat=K\r\n"},
                 {111, 1, "A", "100", "M", ""},
                 {120, 1, "A", "100", "W", ""},
                 {101, 1, "A", "201-01", "W", ""},
                 {104, 1, "A", "999", "W", ""},
                 {130, 1, "A", "550-??", "W", ""}};
    for (const auto& l : lines)
        db.Exec(line, {l.definicja, rok, l.lp, l.ident, l.szablon, l.strona, l.dane});
}

} // namespace

void ZasiejKsiegi(SessionDatabase& db, int rok) {
    Plan(db, rok);
    Definicje(db, rok);
}

SesjaPartii::SesjaPartii(const QString& adres) {
    const auto serwer = FbTestServer::Find(&Blad);
    if (!serwer)
        return;
    LoginRequest zadanie;
    zadanie.user = QStringLiteral("SYSDBA");
    zadanie.password = serwer->password;
    zadanie.program = QString();
    const LoginResult r = Login(baza, adres, zadanie);
    if (!r.ok) {
        Blad = r.err;
        return;
    }
    Blad.clear();
    baza.BindProgram(program);
    TdmDataBase::SetGlobal(&baza);
}

SesjaPartii::~SesjaPartii() {
    if (TdmDataBase::Global() == &baza)
        TdmDataBase::SetGlobal(nullptr);
}

void KsiegiTest::SetUpTestSuite() {
    SysdbaSessionTest::SetUpTestSuite();
    RejestrujModulWyrazen();
    SessionDatabase& db = *database;
    ZasiejKsiegi(db, Rok);
    db.Exec("INSERT INTO Firmy (KLUCZ, NAZWA, VAT) VALUES (:k, 'Szpital', 'J')", {WlasnaFirma});
    db.Exec("INSERT INTO Firmy (KLUCZ, NAZWA, VAT, TP) VALUES (:k, 'Hurtownia', 'J', 'T')", {FirmaTP});
}

void KsiegiTest::SetUp() {
    SysdbaSessionTest::SetUp();
    program->Variables.WriteAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), WlasnaFirma);
}

ModulKsiegTest::ModulKsiegTest() = default;
ModulKsiegTest::~ModulKsiegTest() = default;

void ModulKsiegTest::SetUp() {
    KsiegiTest::SetUp();
    dane = std::make_unique<TRoczneDaneFinansowe>(0, Rok);
    modul = std::make_unique<TdmDokumentyKsiegowe>();
    modul->SetRoczneDaneFinansowe(dane.get());
    modul->SetMiesiac(5);
    modul->SetDefinicjaDokKsiegowego(103);
}

void ModulKsiegTest::TearDown() {
    modul.reset();
    dane.reset();
    KsiegiTest::TearDown();
}
