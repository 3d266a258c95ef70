#include "platform/firebird/FbGrantRule.h"

#include <QHash>

const QString FbGrantRule::UserRole = QStringLiteral("KVN_UZYTKOWNIK");
const QString FbGrantRule::AdminRole = QStringLiteral("KVN_ADMINISTRATOR");

namespace {

struct SpecialTable {
    FbGrantRule::Kind kind;
    QStringList columns;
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
// are stepped and set through KROK_SERII and USTAW_LICZNIK_SERII only, which keep them inside the
// numbers' range. The saved conditions
// (WARUNKI_FR) stay ordinary for the grants; the trigger WARUNKI_FR_PRAWO lets only holders of
// the SQL right and administrators write them. Sequences are no table's: see ForObject.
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
        {QStringLiteral("OSOBY"),
         {Kind::ProtectedColumns,
          {QStringLiteral("KLUCZ"), QStringLiteral("NAZWA"), QStringLiteral("HASLO"),
           QStringLiteral("OSTATNIAZMHASLA"), QStringLiteral("PRAWA"), QStringLiteral("CZYUZYTKOWNIK")}}},
    };
    return tables;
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

FbGrantRule::Kind FbGrantRule::KindOf(const QString& table) {
    const auto found = SpecialTables().constFind(table.trimmed().toUpper());
    return found == SpecialTables().constEnd() ? Kind::Ordinary : found->kind;
}

QStringList FbGrantRule::Columns(const QString& table) {
    return SpecialTables().value(table.trimmed().toUpper()).columns;
}

QList<FbGrantRule::Privilege> FbGrantRule::ForTable(const QString& table, const QStringList& columns) {
    const QStringList all = {QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                             QStringLiteral("DELETE")};
    QList<Privilege> list;
    switch (KindOf(table)) {
    case Kind::Ordinary:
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
