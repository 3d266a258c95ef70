#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QString>

class KvnDataSource;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TKvnAction;
class TKvnClientDataSet;
class TKvnDBAction;
class TKvnDataSetProvider;
class TKvnDBGrid;
class TKvnMemoFileDataSet;

// What the recipes dialog is opened on: whether the position may be changed and its recipe text.
struct TKontekstReceptury {
    static constexpr const char* Opis = "receptura pozycji recepty";
    bool DoEdycji = false;
    QString Receptura;
    // Arguments 0 whether the position may be changed, 1 the position's recipe text.
    static TKontekstReceptury ZArgumentow(const TKvnArgs& AArgs, QObject*) {
        return {AArgs.ArgsAsBoolean(0), AArgs.ArgsAsString(1)};
    }
};

// "Receptury": the recipe of a compounded drug on a prescription position (name, package size and
// unit, ingredients, summary, information for the pharmacist) and the library of reusable recipes
// the doctors keep under short identifiers, owned by a unit and a person. Arguments: 0 whether
// the position may be changed, 1 the position's recipe text. OK leaves the recipe name and text
// in NazwaWyniku and RecepturaWyniku.
class TdlgReceptury : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgReceptury(QWidget* parent = nullptr);
    ~TdlgReceptury() override;

    void Install() override;

    // The results of the last OK, kept until the next one.
    static QString NazwaWyniku;
    static QString RecepturaWyniku;

    // The recipe text of the controls, and the controls filled from one.
    QString RecepturaZKontrolek() const;
    void RecepturaDoKontrolek(const QString& AReceptura);

    TKvnClientDataSet* RecepturyRecepty() const { return m_receptury; }
    TKvnMemoFileDataSet* Skladniki() const { return m_skladniki; }

    TKvnAction* acnPobierzRecepture = nullptr;
    TKvnDBAction* acnZapamietajRecepture = nullptr;
    TKvnDBAction* actAktualizujRecepture = nullptr;
    TKvnDBAction* acnUsunRecepture = nullptr;

    TKvnDBGrid* WykazReceptur = nullptr;
    QCheckBox* cbZaklad = nullptr;
    QCheckBox* cbOsoba = nullptr;
    QLineEdit* Ident = nullptr;
    QLineEdit* NazwaReceptury = nullptr;
    TKvnDBGrid* WykazSkladnikow = nullptr;
    QLineEdit* WielkoscOpakowania = nullptr;
    QLineEdit* JednostkaMiary = nullptr;
    QPlainTextEdit* Podsumowanie = nullptr;
    QPlainTextEdit* Info = nullptr;
    QLabel* lNieDoEdycji = nullptr;

protected:
    void OkExecute() override;

private:
    void OtworzWykaz();
    void TestujStany();
    void Zapamietaj();
    void Aktualizuj();
    // The library row's values of the current recipe and user.
    void UstawWiersz();

    bool FDoEdycji = false;
    int FZaklad = 0;
    QString FNazwaZakladu;
    int FOsoba = 0;
    QString FNazwiskoImie;
    bool FUprawnienia = false;
    bool FPierwszaInstalacja = true;
    TKvnDataSetProvider* prvRecepturyRecepty = nullptr;
    TKvnClientDataSet* m_receptury = nullptr;
    KvnDataSource* m_zrodloReceptur = nullptr;
    TKvnMemoFileDataSet* m_skladniki = nullptr;
    KvnDataSource* m_zrodloSkladnikow = nullptr;
};
