#pragma once

#include "reports/MemoWydruku.h"
#include "reports/tmpKvnReportForm.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class KvnDataSet;
class QFormLayout;
class QLineEdit;
class QToolButton;
class QWidget;

// The template of a printout window whose reports come from built-in templates. The window names
// its report datasets as the templates know them, says which of its datasets each one reads, and
// adds its reports by code, each report's engine reading every dataset named before it. A window
// starts from here and keeps only its own table of reports, datasets and conditions pages, and the
// steps that fill them when a report runs.
class TkvnPrintoutForm : public TkvnReportForm {
    Q_OBJECT

public:
    explicit TkvnPrintoutForm(QWidget* parent = nullptr);
    ~TkvnPrintoutForm() override;

    // The report of that code, nullptr when the window has none.
    TKvnReport* Raport(const QString& kod) const;
    // A report dataset as the templates name it, nullptr when the window has none of that name.
    RptDataSource* Zrodlo(const QString& nazwa) const;

    // The memo tables handed to the templates' memo functions, by their names in any case.
    void DanePolaMemo(const QString& tabela, const QString& pole, QString& result) override;
    void SlownikPolaMemo(const QString& tabela, const QString& pole, const QString& wartosc,
                         QString& result) override;

protected:
    // A report dataset of that name reading the dataset given; without one it reads what Dane
    // names for it when PodlaczDane binds them.
    RptDataSource* DodajZrodlo(const QString& nazwa, KvnDataSet* dane = nullptr);
    // The dataset the report dataset of that name is to read once PodlaczDane runs.
    KvnDataSet*& Dane(const QString& nazwa);
    // Binds every report dataset to what Dane names for it; those Dane names nothing for read none.
    void PodlaczDane();

    // The report of that code from the template at that resource path, reading its main data from
    // the named report dataset (none when empty) and its conditions from the page given (none when
    // null). The report's selection and run steps are the window's to set. A missing template is
    // an error with the report's code.
    TKvnReport* DodajRaport(const QString& kod, const QString& wzorzec, const QString& glowny,
                            QWidget* strona);

    // Makes the memo pages of a table as a report dataset of that name, owned by the window; the
    // memo functions answer for it when `wFunkcjach` is set. The memo stays the window's own
    // member, and the window calls OdlaczMemo before the tables its memos follow go.
    void UtworzMemo(TMemoWydruku& memo, const QString& nazwa, bool wFunkcjach = true);
    // Lets every memo made by UtworzMemo go of the table it follows.
    void OdlaczMemo();

    // The window's printouts may be stored among the documents, through that module into its
    // folders of that kind.
    void WlaczDokumenty(TdmDokumenty* dokumenty, const QString& typTeczek);

    // A conditions page's choice row: a read-only text with its choice ("...") and clear ("X")
    // buttons beside it, added as a row of the page's form under that label.
    static QLineEdit* PoleWyboru(QWidget* strona, QFormLayout* form, const QString& etykieta,
                                 QToolButton*& wybor, QToolButton*& czysc);
    // The same row with its choice button only.
    static QLineEdit* PoleWyboru(QWidget* strona, QFormLayout* form, const QString& etykieta,
                                 QToolButton*& wybor);

    // Opens a look-up window modally; a chosen row hands its KLUCZ and its text field poleTekstu
    // to ustaw, a cancelled one nothing.
    template <class F>
    static void WybierzZListy(QPointer<F>& okno, const char* poleTekstu,
                              const std::function<void(int, const QString&)>& ustaw,
                              const TVarRecsArray& args = {}) {
        OpenForm(okno, ParametryWyboru(poleTekstu, ustaw, args));
    }

private:
    static TOpenFormParams ParametryWyboru(const char* poleTekstu,
                                           const std::function<void(int, const QString&)>& ustaw,
                                           const TVarRecsArray& args);
    // The choice row, its clear button only when czysc is given.
    static QLineEdit* WierszWyboru(QWidget* strona, QFormLayout* form, const QString& etykieta,
                                   QToolButton*& wybor, QToolButton** czysc);

    TMemoWydruku* MemoTabeli(const QString& tabela) const;

    std::map<QString, std::unique_ptr<RptDataSource>> m_zrodla;
    std::map<QString, KvnDataSet*> m_dane;
    std::map<QString, TKvnReport*> m_raporty;
    std::vector<TMemoWydruku*> m_memo;
    // By the table's name in upper case.
    std::map<QString, TMemoWydruku*> m_memoFunkcji;
};
