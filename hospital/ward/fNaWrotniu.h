#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QList>
#include <QPointer>
#include <memory>

class KvnDataSource;
class QMenu;
class QTabWidget;
class QToolButton;
class TKvnAction;
class TKvnControl;
class TKvnDBAction;
class TdmHistoria;
class TdmPacjenci;
class TdmPobyty;
class TdmZaklady;
class TKvnMemoEditObject;
class TKvnMemoRecordDataSet;
class TKvnRegisterActions;
class TobjSzpitala;
class TtrSeekICD10;

// "Izba przyjęć": what the admission room recorded for the stay the hospital-stay object has
// open (the arrival, the admission diagnoses, the examination), shown in the ward program and
// corrected by an entitled user while the stay is current. It borrows the object's patient and
// stays modules and keeps the examination and the admission-room unit in modules of its own.
class TfrmNaWrotniu : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmNaWrotniu(QWidget* parent = nullptr);
    ~TfrmNaWrotniu() override;

    void Install() override;
    void KvnTestForm() override;

    TdmHistoria* dmHistoria() const { return m_dmHistoria.get(); }
    TdmZaklady* dmZaklady() const { return m_dmZaklady.get(); }
    // The ICF button: its menu of the admission room's codes, or the message that it has none.
    void KlasyfikacjaICF();
    bool MaSlownikICF() const;
    void DodajKodICF(const QString& ACaption);

    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* tsDanePrzyjeciowe = nullptr;
    QWidget* tsInformacjeDodatkowe = nullptr;
    QToolButton* btnKlasyfikacjaICF = nullptr;
    QMenu* mnICF = nullptr;
    // The examination form: the admission room's memo forms over the examination's DANE.
    TKvnMemoRecordDataSet* BadanieMemoDataSet = nullptr;
    TKvnMemoEditObject* MemoEditBadanie = nullptr;
    QTabWidget* PageControlBadania = nullptr;

    // A diagnosis field's choice (left) and clearing (right) buttons.
    QToolButton* PrzyciskWyboru(const QString& AField) const;
    QToolButton* PrzyciskCzyszczenia(const QString& AField) const;
    void WybierzRozpoznanie(const QString& AField);
    void WyczyscRozpoznanie(const QString& AField);

private:
    void BudujStrony();
    void BudujAkcje();
    void UstawMenuICF();

    // The stay object and its modules belong to the program and may go before this window.
    QPointer<TobjSzpitala> FobjSzpitala;
    QPointer<TdmPacjenci> FdmPacjenci;
    QPointer<TdmPobyty> FdmPobyty;
    std::unique_ptr<TdmHistoria> m_dmHistoria;
    std::unique_ptr<TdmZaklady> m_dmZaklady;
    std::unique_ptr<TKvnRegisterActions> m_komendy;
    KvnDataSource* srcPobyty = nullptr;
    KvnDataSource* srcPobytyMemo = nullptr;
    KvnDataSource* srcBadanie = nullptr;
    QList<TKvnControl*> m_edycje;
    struct TRozpoznanie {
        QString pole;
        QToolButton* wybierz = nullptr;
        QToolButton* wyczysc = nullptr;
    };
    QList<TRozpoznanie> m_rozpoznania;
    // The ICD-10 tree reads its dictionary once and stays between uses.
    QPointer<TtrSeekICD10> FtrSeekICD10;
    KvnDataSource* srcBadanieMemo = nullptr;
    void BudujRozpoznania();
};
