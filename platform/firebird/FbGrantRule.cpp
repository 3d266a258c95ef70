#include "platform/firebird/FbGrantRule.h"

#include <QHash>

const QString FbGrantRule::UserRole = QStringLiteral("KVN_UZYTKOWNIK");
const QString FbGrantRule::AdminRole = QStringLiteral("KVN_ADMINISTRATOR");

namespace {

struct SpecialTable {
    FbGrantRule::Kind kind;
    QStringList columns;
    // The trigger that keeps the rows from the user role (see Kind::Guarded).
    QString guard;
};

// The one list of tables that are not ordinary. The login reads its rights, versions and the
// documents database's address from the protected tables, so a user who could write them could
// give himself rights or send the other users' passwords elsewhere. Baza.ODSWIEZONO is the
// stamp of the dead-session clean-up that every login runs. In Osoby the login name, the
// rights text and the password columns decide who a user is and what he may do; the rest of
// the row is the persons register's. A user's own password goes through ZAPIS_HASLA_OSOBY, his
// service passwords through ZAPIS_HASLA_USLUGI; the group of a user's person (group 'L' carries a
// doctor's rights) stays the register's for persons without a login and is an administrator's on
// a user's row, which the trigger OSOBY_GRUPA_UZYTKOWNIKA keeps. Podmioty_finansowe holds the
// notification accounts (the mail host the program logs in to with the hospital's password) and
// the stores' processed periods. WYDRUKI_FR holds the stored report templates, whose scripts run
// for whoever opens them: a holder of a printout window's right saves them through ZAPIS_WYDRUKU
// and USUN_WYDRUKU, and WYDRUKI_FR_PRAWA, which names those rights, is as protected as the
// rights. OSOBY_CERTYFIKATY holds the persons' signing certificates and their
// passwords, sealed under a passphrase that follows from the row's key: no role touches it, and
// CERTYFIKAT_OSOBY and ZAPIS_CERTYFIKATU_OSOBY serve each user his own. FIRMY_POSWIADCZENIA and
// SYSTEMU_POSWIADCZENIA hold the service credentials (P1 keys and passwords of the firms and the
// system, the trusted profile's and the tax file's certificates): no role touches them either,
// POSWIADCZENIA_P1 and POSWIADCZENIA_EPUAP serve the user's own unit and the administrator's
// procedures the rest. KORZENIE_UID, the installation's identifier roots, is read by all and
// made through UTWORZ_KORZEN_UID. A person's key (Osoby.KLUCZ) names whose rights, certificate and
// pools a row's are, so it is no user's to change. The counters of the numbered series (NUMERY_SERII)
// are stepped and set through KROK_SERII and USTAW_LICZNIK_SERII only, the books' counters
// (NUMERYKSIAG) through KROK_KSIEGI and USTAW_LICZNIK_KSIEGI, which keep them inside the numbers'
// range. The saved conditions
// (WARUNKI_FR) stay ordinary for the grants; the trigger WARUNKI_FR_PRAWO lets only holders of
// the SQL right and administrators write them. Sequences are no table's: see ForObject.
// The programs write the approved ledger documents' markers, draw prescription numbers and post
// stock themselves, so those tables keep the ordinary grants and a trigger holds their state: an
// approved ledger document with its posting, invoice and cash lines, or a message sent to NFZ, changes
// only by an administrator (every try written to Slad); a pool of prescription numbers is kept by
// its own doctor or a holder of the pools' right and otherwise only steps its next free number by
// one; a stock record's quantity moves only as far as the stock document lines of the same
// transaction move it. The pools' counts are the headers' triggers' alone, the stock moves of a
// transaction and the documents it approves the triggers' alone.
// The ledger's expressions (WYRAZENIA, ARGUMENTY) and a unit's firm (ZAKLADY.FIRMA, whose
// credentials the unit's users get) are held by triggers checking the definitions' and the units
// register's rights.
const QHash<QString, SpecialTable>& SpecialTables() {
    using Kind = FbGrantRule::Kind;
    static const QHash<QString, SpecialTable> tables = {
        {QStringLiteral("SLAD"), {Kind::Audit, {}}},
        {QStringLiteral("HISTORIA_ZMIAN"), {Kind::Audit, {}}},
        {QStringLiteral("PRAWA_UZYTKOWNIKOW"), {Kind::Protected, {}}},
        {QStringLiteral("BAZA"), {Kind::Protected, {QStringLiteral("ODSWIEZONO")}}},
        {QStringLiteral("MIN_WERSJE_PROG"), {Kind::Protected, {}}},
        {QStringLiteral("SYSTEM"), {Kind::Protected, {}}},
        {QStringLiteral("SYSTEMU_DANE"), {Kind::Protected, {}}},
        {QStringLiteral("WERSJE_SCHEMATU"), {Kind::Protected, {}}},
        {QStringLiteral("POSTEP_SCHEMATU"), {Kind::Protected, {}}},
        {QStringLiteral("PODMIOTY_FINANSOWE"), {Kind::Protected, {}}},
        {QStringLiteral("WYDRUKI_FR"), {Kind::Protected, {}}},
        {QStringLiteral("WYDRUKI_FR_PRAWA"), {Kind::Protected, {}}},
        {QStringLiteral("OSOBY_CERTYFIKATY"), {Kind::Private, {}}},
        {QStringLiteral("FIRMY_POSWIADCZENIA"), {Kind::Private, {}}},
        {QStringLiteral("SYSTEMU_POSWIADCZENIA"), {Kind::Private, {}}},
        {QStringLiteral("KORZENIE_UID"), {Kind::Protected, {}}},
        {QStringLiteral("NUMERY_SERII"), {Kind::Protected, {}}},
        {QStringLiteral("NUMERYKSIAG"), {Kind::Protected, {}}},
        {QStringLiteral("OSOBY"),
         {Kind::ProtectedColumns,
          {QStringLiteral("KLUCZ"), QStringLiteral("NAZWA"), QStringLiteral("HASLO"),
           QStringLiteral("OSTATNIAZMHASLA"), QStringLiteral("PRAWA"), QStringLiteral("CZYUZYTKOWNIK")}}},
        {QStringLiteral("WYRAZENIA"), {Kind::Guarded, {}, QStringLiteral("WYRAZENIA_PRAWO")}},
        {QStringLiteral("ARGUMENTY"), {Kind::Guarded, {}, QStringLiteral("ARGUMENTY_PRAWO")}},
        {QStringLiteral("ZAKLADY"), {Kind::Guarded, {}, QStringLiteral("ZAKLADY_FIRMA_PRAWO")}},
        {QStringLiteral("WARUNKI_FR"), {Kind::Guarded, {}, QStringLiteral("WARUNKI_FR_PRAWO")}},
        {QStringLiteral("DOKUMENTYKSIEGOWE"),
         {Kind::Guarded, {}, QStringLiteral("DOKUMENTYKSIEGOWE_ZATWIERDZONY")}},
        {QStringLiteral("POZDOKUMENTOWKSIEGOWYCH"),
         {Kind::Guarded, {}, QStringLiteral("POZDOKKSIEG_ZATWIERDZONY")}},
        {QStringLiteral("SPECYFIKACJAFAKTURY"),
         {Kind::Guarded, {}, QStringLiteral("SPECFAKTURY_ZATWIERDZONA")}},
        {QStringLiteral("DOKUMENTYKASYBANKU"), {Kind::Guarded, {}, QStringLiteral("KASYBANKU_ZATWIERDZONY")}},
        {QStringLiteral("KOMUNIKACJANFZ"), {Kind::Guarded, {}, QStringLiteral("KOMUNIKACJANFZ_WYSLANY")}},
        {QStringLiteral("NUMERYRECEPT"), {Kind::Guarded, {}, QStringLiteral("NUMERYRECEPT_STRAZ")}},
        {QStringLiteral("NUMERYRECEPT_WYKORZYSTANIE"), {Kind::Protected, {}}},
        {QStringLiteral("WMAGAZYNIE"), {Kind::Guarded, {}, QStringLiteral("WMAGAZYNIE_ILOSC")}},
        {QStringLiteral("POZYCJAOBROTU"), {Kind::Guarded, {}, QStringLiteral("POZYCJAOBROTU_ILOSC")}},
        {QStringLiteral("DOKUMENTY_ZATWIERDZANE"), {Kind::Private, {}}},
        {QStringLiteral("ZMIANY_STANOW_MAGAZYNU"), {Kind::Private, {}}},
        // The views are read.
        {QStringLiteral("CZAS_SERWERA"), {Kind::Protected, {}}},
        {QStringLiteral("OSTATNIRUCHSZPITALNY"), {Kind::Protected, {}}},
    };
    return tables;
}

// The ordinary tables: read and written by every user of the programs, each named so that no
// table is ordinary by being forgotten. A later guard moves a table from here to the list above.
const QStringList& OrdinaryTables() {
    static const QStringList tables = {
        // Sessions and reservations: each user's own rows of his work.
        "PRACUJACY",
        "ZASOBY",
        "ZASOBY_ZAMKI",
        // The units, financial entities and firms (the firms' P1 credentials live in a private
        // table of their own) and the persons' registers.
        "FIRMY",
        "ZAKLADY_FIRM",
        "ZAKLADY_PRODUKTOW",
        "ODDZIALY",
        "FILIE_DLA_PORTALU",
        "INSTALACJE_NFZ",
        "PRACOWNICY",
        "DOKUMENTY_KADROWE",
        "OSOBY_NIESPRAWNOSC",
        "DEKLARACJE_PPK",
        "ANGAZE",
        "OSOBYWYKONUJACE",
        "JEDNOSTKIWYKONUJACE",
        // Patients, stays, visits and the clinical record.
        "PACJENCI",
        "PACJENCIPORADNI",
        "TELEFONY",
        "TELEFONY_FRAGMENTY",
        "ODPOWIEDZI_EWUS",
        "AP_KOLCE",
        "POMIARY_PACJENTOW",
        "WYDANIE_DOKUMENTACJI",
        "KARTA_PACJENTA",
        "SKLADNIKI_KARTYPAC",
        "DEFINICJE_KART_PACJENTA",
        "SKL_DEFINICJI_KARTYPAC",
        "NIEOBECNOSCI",
        "POBYTY",
        "RUCHPRZYCHODNI",
        "RUCHSZPITALNY",
        "RUCHODDZIALOWY",
        "DANERUCHUSZPITALNEGO",
        "NUMERYRUCHUSZPITALNEGO",
        "PRZEPUSTKIODDZIALU",
        "LOZKA",
        "BUDYNKI",
        "LOKALE",
        "HISTORIA",
        "HISTORIA_DO_WYPISU",
        "HISTORIAXML",
        "POZYCJEHISTORIXML",
        "UPRAWNIENIA",
        "UPRAWNIENIA_DODATKOWE",
        "DEKLARACJENFZ",
        "ROZLICZENIA_DEKLARACJI",
        "SZKOLY_POZ",
        "AUTORYZACJE_PACJENTA",
        "ZGODY_PACJENTA",
        "SLOWNIK_ZGOD",
        "TECZKI_DOKUMENTOW",
        "DOKUMENTY_TECZKI",
        "HARMONOGRAM_SZCZEPIEN",
        "BLEDY_PORTALU",
        "KOLEJKINFZMIESIECZNIE",
        // Orders, laboratory, duties and equipment.
        "ZLECENIA",
        "PROCEDURY_ZLECENIA",
        "POZ_ZLEC_LEKOW",
        "POZ_LECZ_DOJELIT",
        "SKIEROWANIA_P1",
        "REZERWACJE_APARATURY",
        "APARATURA_MEDYCZNA",
        "WYLACZENIA_UZYTKOWANIA",
        "RUCHLABORATORIUM",
        "ZLECENIAPRACLAB",
        "PROBKILABOR",
        "POMIARYLABOR",
        "ZLECENIA_DYZURU",
        "DYZUR",
        "DEF_DYZURU",
        "GRAFIK",
        "GRAFIK_TYGODNIOWY",
        "TYPY_TYGODNIA",
        "OSOBA_GRAF",
        "SKL_WYK_PROD_MED",
        "WYKONANIA_PROD_MED",
        // Prescriptions and sick leaves; the pools of numbers are guarded above.
        "NAGLOWEKRECEPTY",
        "RECEPTY",
        "PUSTERECEPTY",
        "RECEPTURYRECEPTY",
        "ZWOLNIENIA",
        "PLATNICY_ZWOLNIENIA",
        "WYSYLKA_ZWOLNIENIA",
        "DOKUMENTY_ZWOLNIENIA",
        // NFZ services, contracts and settlements, messages and notifications.
        "SWIADCZENIA",
        "SWIADCZENIA_ICD_10",
        "SWIADCZENIA_PACJENTA",
        "SWIADCZENIA_ZAKLADU",
        "ROZLICZENIA_SWIADCZEN",
        "FAKTURY_SWIADCZENIA_PACJENTA",
        "PRODUKTY_KONTRAKTU",
        "PRODUKTY_UMOWY",
        "UMOWY_NFZ",
        "PAKIETYUMOWY",
        "PAKIETYPACJENTOW",
        "UMOWYSTALE",
        "SPECYFIKACJAUMOWY",
        "DEFINICJEUMOWSTALYCH",
        "JGP_AOS_OBCE_PROCEDURY",
        "JGP_GRUPY",
        "PUNKTY_SWIADCZEN",
        "TARYFY_PRODUKTOW",
        "KOMORKI_PRODUKTU",
        "SWIADCZENIA_PRODUKTU",
        "SPEC_ROZLICZENIE",
        "SPEC_ROZLICZENIE_WSP",
        "GRUPY_LIMITOWANIA",
        "ROZLICZENIA_SIMP",
        "ROZLICZENIA_TRANSPORTU_POZ",
        "EROZLICZENIA",
        "EROZLICZENIA_ZLECENIA",
        "WYSYLKI_PACJENTA",
        "POBRANE_SMS",
        "LISTA_WYSYLEK",
        "PACZKI_WYSYLEK",
        "SERIE_KOM_PORTALU",
        "KOMUNIKATY_PORTALU",
        "DZIALANIA_PORTALU",
        "KOMUNIKATY",
        "ODEBRANE_KOMUNIKATY",
        "DEFINICJE_ZADAN",
        "HARMONOGRAM",
        "PROCES_SYSTEMOWY",
        // The ledger beside its documents: definitions, registers, balances and payments.
        "DEFINICJEDOKKSIEGOWYCH",
        "POZDEFINICJIDOKKSIEGOWYCH",
        "AUTOMATYPK",
        "WYKAZKONT",
        "SKLADNIKIKONT",
        "DEFEWIDENCJIPOMOCNICZEJ",
        "EWIDENCJAPOMOCNICZA",
        "REJESTRYVAT",
        "POZYCJEREJESTRUVAT",
        "POZYCJE_SALD",
        "SALDA",
        "ODSETKI",
        "POZYCJE_NOT_ODSETKOWYCH",
        "KASABANK",
        "DEFINICJEKASYBANKU",
        "PRZELEWY",
        "POZYCJEPRZELEWOW",
        "TESTY_VAT",
        // The tables the ledger's expressions read.
        "TABLICEWYRAZEN",
        "POZYCJETABLICWYRAZEN",
        // Prices, price lists and commissions.
        "CENNIKISPRZEDAZY",
        "CENYSPRZEDAZY",
        "SKLADNIKICEN",
        "CENYFIRMOWE",
        "GRUPYPROWIZYJNE",
        "PROWIZJE",
        "POZYCJEPROWIZJI",
        // Stores and pharmacy beside the stock records and lines guarded above.
        "OBROTYMAGAZYNU",
        "OBROTYMIESIECZNE",
        "LISTAPRZYCHODOWDLAROZCHODU",
        "INWENTARYZACJA",
        "POZYCJAINWENT",
        "ZAMOWIENIA",
        "POZYCJAZAMOWIENIA",
        "RECEPTURA",
        "POZRECEPTURY",
        "PRODUKTY",
        "INDEKS",
        "KODY_PRODUKTOW",
        "SCHEMATYIMPORTU",
        "ODCZYTY_NMVS",
        "GRUPY_NMVS",
        // Fixed assets.
        "SRODKITRWALE",
        "DOKUMENTYSRODKOW",
        "POZYCJEDOKSRODKOW",
        "SRODKIKONCAROKU",
        "KONTASRODKOW",
        "KLASYFIKACJASRODKOW",
        "INWENTARYZACJASRODKOW",
        "POZYCJEINWSRODKOW",
        // Payroll and staff.
        "BADANIA_LEKARSKIE",
        "SKLADKI_ROCZNE_OSOBY",
        "RODZINA_PRACOWNIKOW",
        "SLOWNIKI_PLACOWE",
        "DEF_ANGAZY",
        "DEF_LIST_PLAC",
        "ELEM_DEF_LISTY_PLAC",
        "ELEM_ANGAZY",
        "ELEM_KART_PRACY",
        "PARAMETRY_PLACOWE",
        "RODZAJE_DODATKOW",
        "RODZAJE_POTRACEN",
        "RODZAJE_KURSOW",
        "RODZAJE_BADAN",
        "RODZAJE_NIEOBECNOSCI",
        // Housing: estates, buildings, tenants and rents.
        "ROZLICZENIA",
        "CZLONKOWIE_SPOLDZIELNI",
        "LOKALE_CZLONKOW",
        "OSIEDLA",
        "NIERUCHOMOSCI",
        "BUDOWLE",
        "POMIESZCZENIA",
        "ZASADY_BUDOWLI",
        "NORMY",
        "RODZINA",
        "LOKATORZY",
        "MIESIECZNE_CZYNSZE",
        "FAKTURY_CZYNSZOWE",
        "SKL_FAKTUR_CZYNSZOWYCH",
        "SKL_MIESIECZNYCH_CZYNSZOW",
        "WKLADY_SPOLDZIELCZE",
        "INNE_OPLATY_CZYNSZU",
        "POJEMNIKI_NA_SMIECI",
        "DOKUMENTYPOZACZYNSZOWE",
        // Dictionaries the programs' windows and imports keep.
        "ICD_10",
        "PROCEDURY",
        "PROCEDURYZAKLADU",
        "SWIETA",
        "POWIATY",
        "GMINY",
        "KODY_MIAST",
        "UBEZPIECZYCIELE_UE",
        "PODPOWIEDZIMEMO",
        "FORMATKI",
        "POJECIA",
        "POLA",
        "ZESTAWY",
        "RYSUNKI",
        // The NFZ grouper's tables, replaced whole by their import.
        "JGP_AOS_GRUPY",
        "JGP_AOS_LROZP",
        "JGP_AOS_PARAM",
        "JGP_AOS_WERSJE",
        "JGP_LPROC",
        "JGP_LROZP",
        "JGP_OGR_POB",
        "JGP_OGR_PRZYJ",
        "JGP_OGR_WIEKU",
        "JGP_OGR_WYPISU",
        "JGP_OSOBODNI",
        "JGP_PARAM",
        "JGP_WERSJA",
        "JGP_WYL_JEDN",
        "JGP_ZAKRESY",
        // The medicine databases, replaced whole by their imports.
        "PHI_ACTIVECOMPOSITION",
        "PHI_SUBST",
        "PHI_DRUGFORMS",
        "PHI_DRUGS",
        "PHI_SKLADNIKI",
        "PHI_DRUG_ATC",
        "PHI_ATC",
        "PHI_COMPANYLIST",
        "PHI_PACKAGESAFETY",
        "PHI_PREGNANCYCATEGORY",
        "PHI_DRIVINGCATEGORY",
        "PHI_MARKETSTATUS",
        "PHI_DRUGFORMMARKETSTATUS",
        "PHI_DISEASEPAYMENTS",
        "PHI_DISEASES",
        "PHI_PRESCRIPTIONS",
        "BAZYL_KODY",
        "BAZYL_PRODUCENCI",
        "PRODUKTY_LECZNICZE",
    };
    return tables;
}

const QStringList& Sequences() {
    static const QStringList sequences = {
        "GET_UNIQUE_KEY_GEN",
        "DAJ_CENNIKISPRZEDAZY_GEN",
        "DAJ_DEFINICJEDOKKSIEGOWYCH_GEN",
        "DAJ_DEKLARACJENFZ_GEN",
        "DAJ_DOKUMENTYKSIEGOWE_GEN",
        "DAJ_DOKUMENTYSRODKOW_GEN",
        "DAJ_FIRME_GEN",
        "DAJ_HISTORIA_GEN",
        "DAJ_HISTORIEXML_GEN",
        "DAJ_INDEKS_GEN",
        "DAJ_KOMUNIKACJENFZ_GEN",
        "DAJ_NAGLOWEKRECEPTY_GEN",
        "DAJ_OBROTYMAGAZYNU_GEN",
        "DAJ_OSOBE_GEN",
        "DAJ_PACJENTA_GEN",
        "DAJ_POBYT_GEN",
        "DAJ_POMIARYLABOR_GEN",
        "DAJ_POZYCJAOBROTU_GEN",
        "DAJ_POZYCJE_SALD_GEN",
        "DAJ_PROBKILABOR_GEN",
        "DAJ_PROCEDURE_GEN",
        "DAJ_PRODUKTY_UMOWY_GEN",
        "DAJ_PRZELEW_GEN",
        "DAJ_RECEPTY_GEN",
        "DAJ_RUCHSZPITALNY_GEN",
        "DAJ_SALDO_GEN",
        "DAJ_SCHEMATYIMPORTU_GEN",
        "DAJ_SRODKITRWALE_GEN",
        "DAJ_WMAGAZYNIE_GEN",
        "DAJ_WYDRUK_GEN",
        "DAJ_WYRAZENIA_GEN",
        "DAJ_ZAKLAD_GEN",
        "DAJ_ZLECENIE_GEN",
        "GEN_KODY_PRODUKTOW",
        "GEN_RUCHLABORATORIUM",
        "GEN_TARYFY_PRODUKTOW",
        "GEN_ZLECENIAPRACLAB",
        "POZYCJAZAMOWIENIA_GEN",
    };
    return sequences;
}

QString Quoted(const QString& name) {
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString ObjectWord(FbGrantRule::Object object) {
    switch (object) {
    case FbGrantRule::Object::Table:
        return QString();
    case FbGrantRule::Object::Procedure:
        return QStringLiteral("PROCEDURE ");
    case FbGrantRule::Object::Function:
        return QStringLiteral("FUNCTION ");
    case FbGrantRule::Object::Package:
        return QStringLiteral("PACKAGE ");
    case FbGrantRule::Object::Sequence:
        return QStringLiteral("SEQUENCE ");
    case FbGrantRule::Object::Exception:
        return QStringLiteral("EXCEPTION ");
    }
    return QString();
}

QString Body(const FbGrantRule::Privilege& p) {
    const QString column = p.column.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(Quoted(p.column));
    return p.what + column + QStringLiteral(" ON ") + ObjectWord(p.object) + Quoted(p.name);
}

void Add(QList<FbGrantRule::Privilege>& list, const QString& grantee, const QString& table,
         const QStringList& what) {
    for (const QString& w : what)
        list.append({grantee, FbGrantRule::Object::Table, table, w, {}});
}

} // namespace

QString FbGrantRule::Privilege::Grant() const {
    return QStringLiteral("GRANT ") + Body(*this) + QStringLiteral(" TO ") + grantee;
}

QString FbGrantRule::Privilege::Revoke() const {
    return QStringLiteral("REVOKE ") + Body(*this) + QStringLiteral(" FROM ") + grantee;
}

std::optional<FbGrantRule::Kind> FbGrantRule::KindOf(const QString& table) {
    const QString name = table.trimmed().toUpper();
    const auto found = SpecialTables().constFind(name);
    if (found != SpecialTables().constEnd())
        return found->kind;
    if (OrdinaryTables().contains(name))
        return Kind::Ordinary;
    return std::nullopt;
}

QStringList FbGrantRule::Tables() {
    QStringList names = SpecialTables().keys() + OrdinaryTables();
    names.sort();
    return names;
}

QString FbGrantRule::Guard(const QString& table) {
    return SpecialTables().value(table.trimmed().toUpper()).guard;
}

bool FbGrantRule::NamesSequence(const QString& sequence) {
    return Sequences().contains(sequence.trimmed().toUpper());
}

QStringList FbGrantRule::Columns(const QString& table) {
    return SpecialTables().value(table.trimmed().toUpper()).columns;
}

QList<FbGrantRule::Privilege> FbGrantRule::ForTable(const QString& table, const QStringList& columns) {
    const QStringList all = {QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                             QStringLiteral("DELETE")};
    QList<Privilege> list;
    const std::optional<Kind> kind = KindOf(table);
    if (!kind)
        return list;
    switch (*kind) {
    case Kind::Ordinary:
    case Kind::Guarded:
        Add(list, UserRole, table, all);
        Add(list, AdminRole, table, all);
        break;
    case Kind::Audit:
        Add(list, UserRole, table, {QStringLiteral("SELECT"), QStringLiteral("INSERT")});
        Add(list, AdminRole, table, {QStringLiteral("SELECT"), QStringLiteral("INSERT")});
        break;
    case Kind::Protected:
        Add(list, UserRole, table, {QStringLiteral("SELECT")});
        for (const QString& column : Columns(table))
            if (columns.contains(column))
                list.append({UserRole, Object::Table, table, QStringLiteral("UPDATE"), column});
        Add(list, AdminRole, table, all);
        break;
    case Kind::ProtectedColumns:
        Add(list, UserRole, table,
            {QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("DELETE")});
        for (const QString& column : columns)
            if (!Columns(table).contains(column))
                list.append({UserRole, Object::Table, table, QStringLiteral("UPDATE"), column});
        Add(list, AdminRole, table, all);
        break;
    case Kind::Private:
        break;
    }
    return list;
}

QList<FbGrantRule::Privilege> FbGrantRule::ForObject(Object object, const QString& name) {
    if (object == Object::Sequence)
        return {};
    const QString what = object == Object::Exception ? QStringLiteral("USAGE") : QStringLiteral("EXECUTE");
    return {{UserRole, object, name, what, {}}, {AdminRole, object, name, what, {}}};
}

FbGrantRule::Privilege FbGrantRule::ForSequenceUser(const QString& sequence, Object module,
                                                    const QString& name) {
    const QString word = module == Object::Table      ? QStringLiteral("TRIGGER ")
                         : module == Object::Function ? QStringLiteral("FUNCTION ")
                                                      : QStringLiteral("PROCEDURE ");
    return {word + Quoted(name), Object::Sequence, sequence, QStringLiteral("USAGE"), {}};
}
