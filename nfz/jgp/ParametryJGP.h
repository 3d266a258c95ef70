#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

// The JGP grouping rules of one parameter version, read once into memory: an engine asks the
// same small questions of these tables for every candidate group of every stay, and the
// programs never write them. The answers equal those of the look-ups they stand for: codes
// compared as the database compares them, a list code's type in upper case, rules without their
// group or points row left out, a NULL service code taken as empty.
struct TParametryJGP {
    struct SkladListy;
    // The twenty rule columns of a rule row, by their place in KolumnyRegul.
    struct Kolumny {
        enum Kolumna {
            typ_listy,
            kod_listy,
            algor,
            ogr_cpob,
            ogr_wieku,
            lproc1,
            mproc1,
            lproc2,
            mproc2,
            lproc3,
            mproc3,
            rzas,
            rwsp1,
            rwsp2,
            rwsp3,
            plec,
            tprzyj,
            twyp,
            nproc,
            nrzas,
            Liczba
        };
        std::array<QString, Liczba> wartosci;
        // The look-ups of the lists the list columns name (none where a list has none), made
        // with the version's rules (UlozSklady) so that the rule test does not look the lists up
        // by their codes for every candidate; columns made elsewhere have none made and look
        // them up.
        std::array<std::shared_ptr<const SkladListy>, Liczba> sklady;
        // The values without blanks around them, as the rule test reads them; made with the
        // look-ups, so that the test of a candidate does not look for blanks in every column.
        std::array<QString, Liczba> przyciete;
        bool skladyUlozone = false;
        const QString& operator[](Kolumna k) const { return wartosci[k]; }
        QString& operator[](Kolumna k) { return wartosci[k]; }
        // By the column's name; empty for a name that is no rule column.
        QString value(const QString& nazwa) const;
    };
    // A list row with the rules reached through its list (RegulaListy(regulyOd) onwards).
    struct Procedura {
        QString kodListy;
        QString kod;
        QString ranga;
        // The rank as the search compares it: ">2" is 99, an unreadable rank 0.
        int wartoscRangi = 0;
        int regulyOd = 0;
        int regulyIle = 0;
    };
    struct Rozpoznanie {
        QString kodListy;
        QString kod;
        int regulyOd = 0;
        int regulyIle = 0;
    };
    // A rule (JGP_PARAM) joined to its group's name and points.
    struct Regula {
        QString grupa;
        QString typListy;
        QString kodListy;
        Kolumny kolumny;
        QString nazwa;
        // The group's product (JGP_GRUPY.kod_prod).
        QString kodProd;
        double punktyHosp = 0;
        double punktyHplan = 0;
        double punkty1Dzien = 0;
    };
    struct Ograniczenie {
        QString jednostka;
        int ponizej = 0;
        int powyzej = 0;
    };
    struct Wykluczenie {
        QString kodSwiad;
        int kodyIcd = 0;
    };
    struct Osobodni {
        double punktyDo2Dni = 0;
        int dniFin = 0;
        double punktOsbd = 0;
    };

    // Reads the version's rows through the global database module.
    static TParametryJGP Wczytaj(int wersja);

    // Rows that sit side by side in a vector sorted by code, walked as pointers to them: a search
    // asks for every procedure and diagnosis of a stay, and gets its rows without a list made.
    template <class Row> class Wiersze {
    public:
        class iterator {
        public:
            explicit iterator(const Row* row) : m_row(row) {}
            const Row* operator*() const { return m_row; }
            iterator& operator++() {
                ++m_row;
                return *this;
            }
            bool operator==(const iterator&) const = default;

        private:
            const Row* m_row;
        };
        Wiersze() = default;
        Wiersze(const Row* od, const Row* po) : m_od(od), m_po(po) {}
        iterator begin() const { return iterator(m_od); }
        iterator end() const { return iterator(m_po); }
        std::size_t size() const { return static_cast<std::size_t>(m_po - m_od); }
        bool empty() const { return m_od == m_po; }

    private:
        const Row* m_od = nullptr;
        const Row* m_po = nullptr;
    };

    // The list rows whose code equals the code, or (prefix) begins with it, by code.
    Wiersze<Procedura> Procedury(const QString& kod, bool prefiks) const;
    Wiersze<Rozpoznanie> Rozpoznania(const QString& kod, bool prefiks) const;
    // The rules reached through a list of that type ("ICD9", "ICD10") and code.
    std::vector<const Regula*> Reguly(const QString& typListy, const QString& kodListy) const;
    // The n-th rule of the lists' rules, list by list (a list row's regulyOd onwards).
    const Regula& RegulaListy(int n) const {
        return reguly[static_cast<std::size_t>(regulyWgList[static_cast<std::size_t>(n)])];
    }
    // Whether the list of that code holds the procedure code (its ranks, in list order) or the
    // diagnosis code.
    bool NaLiscieProcedur(const QString& kodListy, const QString& kod) const;
    bool NaLiscieRozpoznan(const QString& kodListy, const QString& kod) const;

    int wersja = 0;
    // The rule columns in the order a group entry writes them.
    static const QStringList& KolumnyRegul();

    std::vector<Procedura> procedury;     // by code
    std::vector<Rozpoznanie> rozpoznania; // by code
    // A code → its first row in `procedury` / `rozpoznania` and their count.
    QHash<QString, std::pair<int, int>> procedurWgKodu;
    QHash<QString, std::pair<int, int>> rozpoznanWgKodu;
    std::vector<Regula> reguly;
    std::vector<int> regulyWgList;                   // rules, list by list, by group then columns
    QHash<QString, std::pair<int, int>> regulyListy; // "TYP\nkod" → its first rule there, count
    QHash<QString, QStringList> listyProcedur;       // list code → its procedure codes
    QHash<QString, QStringList> listyRozpoznan;      // list code → its diagnosis codes
    // A list's codes, trimmed, counted by their lower-case form and as they are; made for lists
    // of ASCII codes (all of them in practice). The rule test looks the stay's few codes up here
    // instead of walking the list's many.
    struct SkladListy {
        QHash<QString, int> wgMalych;
        QHash<QString, int> dokladnie;
    };
    QHash<QString, std::shared_ptr<const SkladListy>> skladyProcedur;
    QHash<QString, std::shared_ptr<const SkladListy>> skladyRozpoznan;
    // Makes both from the lists, and gives the rules' list columns theirs (the read of a version
    // does, once its rules are read).
    void UlozSklady();
    QHash<QString, QString> kodyProduktu; // group → JGP_GRUPY.kod_prod
    QHash<QString, Ograniczenie> ograniczeniaPobytu;
    QHash<QString, Ograniczenie> ograniczeniaWieku;
    QHash<QString, QList<int>> trybyPrzyjecia;
    QHash<QString, QList<int>> trybyWypisu;
    QHash<QString, std::vector<Wykluczenie>> wykluczenia; // unit symbol → its rows
    // Whether a unit is left out of grouping altogether (a row of kind 0).
    bool wykluczoneOddzialy = false;
    QHash<QString, Osobodni> osobodni;
};
