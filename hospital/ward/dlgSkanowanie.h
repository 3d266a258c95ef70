#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QPointer>
#include <memory>

class KvnSane;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QScrollArea;
class TKvnAction;
class TdmDokumenty;

// "Skanowanie dokumentów": pages from a scanner of the workstation, each written as a working
// file of the documents module (its parameter object) in the chosen format. The dialog leaves
// the pages in the module's list of files, after OK to be stored and after Cancel to be deleted
// by the caller; the module's scan format code tells the format of the last page. Run through
// ExecuteDialog by any window that stores scans in a documents module.
class TdlgSkanowanie : public TdlgDialogs {
    Q_OBJECT

public:
    // Loads the scanning library and lists the scanners; raises "Błąd ładowania biblioteki
    // obsługi skanowania" when the library cannot be loaded.
    explicit TdlgSkanowanie(QWidget* parent = nullptr);
    ~TdlgSkanowanie() override;

    void Install() override;

    TKvnAction* acnSkanuj = nullptr;
    TKvnAction* acnPrzerwij = nullptr;

    QListWidget* Sources = nullptr;
    QListWidget* Wykaz = nullptr;
    QCheckBox* cbDopasowanie = nullptr;
    QComboBox* cbFormat = nullptr;
    QLabel* Obraz = nullptr;

    // A page is being read.
    bool Skanowanie() const;
    // The pages, "number=path", in scanning order.
    QStringList Strony() const;

protected:
    void OkExecute() override;
    void reject() override;

private:
    void TestujStany();
    void Skanuj();
    void Przerwij();
    void DodajStrone(const QImage& strona);
    void PokazStrone();
    void PokazObraz();
    void PrzekazStrony();

    std::unique_ptr<KvnSane> m_sane;
    QPointer<TdmDokumenty> m_dm;
    QScrollArea* m_przewijanie = nullptr;
    QImage m_obraz;
    bool m_zakonczono = false;
};
