#pragma once

#include "platform/core/KvnCurrency.h"

#include <QObject>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class TdmDataBase;

// The reads and rewrites of the stock ledger's repair run: the derived figures (issue links of
// receipt batches, what each batch has given, the stock records, the monthly turnover, the
// documents' totals) beside the rows they come from. The caller runs the writing ones in its
// transaction, so that one run's repairs are kept or lost together.
class TdmNaprawaDanych : public QObject {
    Q_OBJECT

public:
    // session: the module the SQL runs through; nullptr for the program's global one.
    explicit TdmNaprawaDanych(TdmDataBase* session = nullptr, QObject* parent = nullptr);
    ~TdmNaprawaDanych() override;

    // A stock record as the remarks name it.
    struct TOpisRekordu {
        QString Symbol;
        QString Nazwa;
        QString Seria;
    };
    struct TMagazyn {
        int Zaklad = 0;
        QString Nazwa;
    };
    // A link between a receipt batch and an issue line of another stock record.
    struct TPowiazanie {
        int Przychod = 0;
        int Rozchod = 0;
        int WMagazyniePrzychodu = 0;
        int WMagazynieRozchodu = 0;
    };
    // A receipt batch whose withdrawn figures differ from its links.
    struct TPartia {
        int Klucz = 0;
        int Obrot = 0;
        int WMagazynie = 0;
    };
    struct TRekordStanu {
        int Klucz = 0;
        double Ilosc = 0;
        double Wartosc = 0;
        TOpisRekordu Opis;
    };
    // The receipt and issue of one period: quantity and value of each.
    using TObroty = std::array<double, 4>;
    struct TObrotMiesieczny {
        int WMagazynie = 0;
        TObroty Obroty{};
    };
    struct TSumyDokumentu {
        KvnCurrency Przychod;
        KvnCurrency Rozchod;
    };
    struct TDokumentObrotu {
        int Klucz = 0;
        TSumyDokumentu Sumy;
        QString Numer;
    };

    std::optional<TOpisRekordu> OpisRekordu(int AWMagazynie);

    // Issue links whose issue line no longer exists.
    int WiszaceRozchodyIlosc();
    void WiszaceRozchodyUsun();

    std::vector<TPowiazanie> PowiazaniaRoznychRekordow();
    void PowiazanieUsun(int APrzychod, int ARozchod);
    // A batch's withdrawn figures from its links, exhausted exactly when nothing is left of it.
    void PrzeliczPartie(int APrzychod);
    // An empty stored figure compares as unknown: such a batch is not selected.
    std::vector<TPartia> PartieNiezgodneZRozchodami();

    // The stores that hold stock records, monthly turnover or documents, by name.
    std::vector<TMagazyn> MagazynyZRekordami();
    std::vector<TMagazyn> MagazynyZObrotamiMiesiecznymi();
    std::vector<TMagazyn> MagazynyZDokumentami();

    // The store's stock records in the remarks' order (index symbol, trade name).
    std::vector<TRekordStanu> RekordyZakladu(int AZaklad);
    void StanRekorduUstaw(int AWMagazynie, double AIlosc, double AWartosc, double ACena);
    // The rank of each of the store's records in the remarks' order.
    std::map<int, int> PorzadekRekordow(int AZaklad);

    // The periods (year, month) of the store's monthly turnover, in order.
    std::vector<std::pair<int, int>> OkresyObrotowMiesiecznych(int AZaklad);
    std::vector<TObrotMiesieczny> ObrotyMiesieczne(int AZaklad, int ARok, int AMiesiac);
    void ObrotMiesiecznyUstaw(int AWMagazynie, int ARok, int AMiesiac, const TObroty& AObroty);

    // The periods (year, month) of the store's documents, in order.
    std::vector<std::pair<int, int>> OkresyDokumentow(int AZaklad);
    // What the lines of each document of the period add up to, in key order, rounded at every
    // step as the documents add them up.
    std::map<int, TSumyDokumentu> SumyPozycjiDokumentow(int AZaklad, int ARok, int AMiesiac);
    // The period's documents with their stored totals and numbers, by key.
    std::vector<TDokumentObrotu> DokumentyOkresu(int AZaklad, int ARok, int AMiesiac);
    void SumyDokumentuUstaw(int AKlucz, const TSumyDokumentu& ASumy);

private:
    TdmDataBase& Session() const;
    std::vector<TMagazyn> Magazyny(const QString& AWarunek);
    std::vector<std::pair<int, int>> Okresy(const QStringList& ASql, int AZaklad);

    TdmDataBase* m_session = nullptr;
};
