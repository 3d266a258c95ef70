#include "prescriptions/medicines/dBazyLekow.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/session/KvnSqlQuery.h"
#include "platform/core/KvnError.h"
#include "prescriptions/medicines/dBazyLekowUnit.h"
#include "prescriptions/medicines/dPharmindex.h"

#include <QRegularExpression>

namespace {

constexpr auto S = KvnFieldType::String;
constexpr auto I = KvnFieldType::Integer;
constexpr auto F = KvnFieldType::Float;
constexpr auto C = KvnFieldType::Currency;
constexpr auto T = KvnFieldType::DateTime;

struct Pole {
    const char* nazwa;
    KvnFieldType typ;
    int rozmiar;
};

constexpr Pole kPolaKodow[] = {
    {"TYP", S, 6},           {"BAZYL", S, 25},           {"LP", I, 0},
    {"BLOZ7", S, 7},         {"NAZWA", S, 120},          {"NAZWA_MN", S, 60},
    {"POSTAC", S, 32},       {"DAWKA", S, 32},           {"OPAKOWANIE", S, 42},
    {"SL_PROD", S, 6},       {"PKWIU", S, 14},           {"VAT", F, 0},
    {"WERSJA", T, 0},        {"OBOWIAZUJE", S, 30},      {"GRUPA_LIMIT", S, 10},
    {"NAZWA_LIMIT", S, 200}, {"ZAKRES_WSKAZAN", S, 200}, {"ZAKRES_WSKAZAN1", S, 200},
    {"ODPLATNOSC", S, 3},    {"CENA_ZBYT", C, 0},        {"CENA_DET", C, 0},
    {"FIN_LIMIT", C, 0},     {"DOPLATA", C, 0},
};

constexpr Pole kPolaRejestru[] = {
    {"IDPROD", S, 15},
    {"IDOPAK", S, 15},
    {"EAN", S, 15},
    {"NUMEREU", S, 15},
    {"TYP", S, 1},
    {"ATC", S, 30},
    {"NUMERPOZWOLENIA", S, 30},
    {"WAZNOSCPOZWOLENIA", S, 30},
    {"TYPPROCEDURY", S, 5},
    {"PODMIOTODPOWIEDZIALNY", S, 100},
    {"DYSTRYBUTORROWNOLEGLY", S, 100},
    {"POSTAC", S, 50},
    {"MOC", S, 30},
    {"NAZWAPRODUKTU", S, 100},
    {"NAZWASTOSOWANA", S, 100},
    {"SUBSTANCJECZYNNE", S, 500},
    {"WIELKOSC", I, 0},
    {"JM", S, 20},
    {"KATEGORIADOSTEPNOSCI", S, 3},
};

void DodajPola(TKvnClientDataSet& d, const Pole* pola, size_t ile) {
    for (size_t i = 0; i < ile; ++i)
        d.AddField(QString::fromLatin1(pola[i].nazwa), pola[i].typ, pola[i].rozmiar, KvnFieldKind::Data);
}

// The order is the calling code's own, written into the statement: only column names, commas
// and the direction words may stand there.
QString Porzadek(TKvnOpenDataObject& o, const QString& domyslny) {
    static const QRegularExpression kolumny(
        QStringLiteral(
            "^[A-Za-z_][A-Za-z0-9_.]*(\\s+(ASC|DESC))?(\\s*,\\s*[A-Za-z_][A-Za-z0-9_.]*(\\s+(ASC|DESC))?)*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString order = Tekst(o, "order");
    if (order.isEmpty())
        return domyslny;
    if (!kolumny.match(order).hasMatch())
        throw EKvnError(QStringLiteral("Niepoprawny porządek wykazu leków: %1").arg(order));
    return order;
}

void Otworz(TKvnClientDataSet& d, const QString& select, const QStringList& warunki,
            const QVariantList& params, const QString& order) {
    QStringList sql = {select};
    sql << KlauzulaWhere(warunki);
    sql << QStringLiteral("ORDER BY ") + order;
    d.Close();
    // The producers of the rows are read as the rows come: in one transaction with them.
    WJednejTransakcji([&] { d.QuickExecSQL(sql, params); });
}

} // namespace

TdmBazyLekow::TdmBazyLekow(QObject* owner) : QObject(owner) {
    TKvnDataSetProvider* provider = nullptr;
    m_kody = NowyZbiorRejestru(this, QStringLiteral("Bazyl_kody"), provider);
    DodajPola(*m_kody, kPolaKodow, std::size(kPolaKodow));
    m_kody->AddField(QStringLiteral("TECHNICZNE"), S, 1, KvnFieldKind::Data);

    m_wykaz = NowyZbiorRejestru(this, QStringLiteral("WykazLekow"), provider);
    DodajPola(*m_wykaz, kPolaKodow, std::size(kPolaKodow));
    m_wykaz->AddField(QStringLiteral("PRODUCENT"), S, 128, KvnFieldKind::Calculated);
    m_wykaz->AddField(QStringLiteral("KRAJ"), S, 20, KvnFieldKind::Calculated);
    m_wykaz->KvnCalcMode = kvncmOnBoth;
    m_wykaz->SetKvnCalcDependency(
        {QStringLiteral("PRODUCENT=TYP;SL_PROD"), QStringLiteral("KRAJ=TYP;SL_PROD")});
    // The producer depends on these two only: rows of one producer share its reading.
    m_wykaz->KvnKeyCalcFields = QStringLiteral("TYP;SL_PROD");
    m_wykaz->OnCalcFields = [this](KvnDataSet&) { WykazLekowOblicz(m_wykaz->KvnFields(), m_producent); };

    m_producenci = NowyZbiorRejestru(this, QStringLiteral("Bazyl_producenci"), provider);
    for (const Pole& p : {Pole{"TYP", S, 6}, Pole{"SL_PROD", S, 6}, Pole{"PRODUCENT", S, 128},
                          Pole{"KRAJ", S, 20}, Pole{"TECHNICZNE", S, 1}})
        m_producenci->AddField(QString::fromLatin1(p.nazwa), p.typ, p.rozmiar, KvnFieldKind::Data);

    m_prodLecz = NowyZbiorRejestru(this, QStringLiteral("ProdLecz"), provider);
    DodajPola(*m_prodLecz, kPolaRejestru, std::size(kPolaRejestru));
    m_prodLecz->AddField(QStringLiteral("Nazwa"), S, 200, KvnFieldKind::Calculated);
    m_prodLecz->AddField(QStringLiteral("Opakowanie"), S, 50, KvnFieldKind::Calculated);
    m_prodLecz->OnCalcFields = [](KvnDataSet& d) {
        const QString nazwa = d.FieldByName(QStringLiteral("NAZWAPRODUKTU")).AsString().trimmed();
        const QString stosowana = d.FieldByName(QStringLiteral("NAZWASTOSOWANA")).AsString().trimmed();
        d.FieldByName(QStringLiteral("Nazwa"))
            .SetAsString(
                (stosowana.size() > 1 ? nazwa + QStringLiteral(" (") + stosowana + u')' : nazwa).left(200));
        d.FieldByName(QStringLiteral("Opakowanie"))
            .SetAsString((d.FieldByName(QStringLiteral("WIELKOSC")).AsString() + u' ' +
                          d.FieldByName(QStringLiteral("JM")).AsString().trimmed())
                             .left(50));
    };
    m_prodLecz->BeforePost = [](KvnDataSet& d) {
        KvnField& ean = d.FieldByName(QStringLiteral("EAN"));
        if (ean.AsString().trimmed().isEmpty())
            ean.SetAsString(QStringLiteral("0000000000000"));
    };
}

TdmBazyLekow::~TdmBazyLekow() = default;

void TdmBazyLekow::WykazLekowOtworz(TKvnOpenDataObject& o) {
    m_wykaz->Close();
    QStringList warunki;
    QVariantList params;
    static const char* const kListy[] = {"KSBLOZ", "BAZYL", "MZREF"};
    const int rodzaj = Tekst(o, "RodzajBazy").toInt();
    if (rodzaj >= 0 && rodzaj < 3) {
        warunki << QStringLiteral("BK.Typ = :typ");
        params << QString::fromLatin1(kListy[rodzaj]);
    }
    // CONTAINING compares without regard to letter case, Polish letters included.
    if (const QString tekst = Tekst(o, "Nazwa_produktu").toUpper(); !tekst.isEmpty()) {
        warunki << QStringLiteral("(BK.Nazwa CONTAINING :t1 OR BK.Nazwa_mn CONTAINING :t2)");
        params << tekst << tekst;
    }
    if (warunki.isEmpty())
        return;
    Otworz(*m_wykaz, QStringLiteral("SELECT BK.* FROM Bazyl_kody BK"), warunki, params,
           Porzadek(o, QStringLiteral("BK.Nazwa, BK.Lp, BK.Postac")));
}

void TdmBazyLekow::WykazLekowOtworz(const QString& ATypKodu, const QString& AKod) {
    m_wykaz->Close();
    WJednejTransakcji([&] {
        m_wykaz->QuickExecSQL({QStringLiteral("SELECT BK.*"), QStringLiteral("FROM Bazyl_kody BK"),
                               QStringLiteral("WHERE typ = :typ AND (Bazyl = :kod OR BLOZ7 = :kod1)")},
                              {ATypKodu, AKod, AKod});
    });
}

void TdmBazyLekow::WykazProdLecz(TKvnOpenDataObject& o) {
    QString typ = Tekst(o, "Rodzaj_produktu");
    if (typ.isEmpty())
        typ = QStringLiteral("P");
    QStringList warunki = {QStringLiteral("Typ = :typ")};
    QVariantList params = {typ};
    if (const QString tekst = Tekst(o, "Nazwa_produktu").toUpper(); !tekst.isEmpty()) {
        warunki << QStringLiteral("(NazwaProduktu CONTAINING :t1 OR NazwaStosowana CONTAINING :t2 OR "
                                  "SubstancjeCzynne CONTAINING :t3)");
        params << tekst << tekst << tekst;
    }
    Otworz(*m_prodLecz, QStringLiteral("SELECT * FROM Produkty_lecznicze"), warunki, params,
           Porzadek(o, QStringLiteral("NazwaProduktu, Postac, JM, Wielkosc")));
}
