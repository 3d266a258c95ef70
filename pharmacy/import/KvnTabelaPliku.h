#pragma once

#include "framework/dataset/KvnClientDataSet.h"

#include <memory>

class KvnTableFile;

// The read-only dataset over a table file (a dBase table, a spreadsheet's sheet) that the import
// window shows and reads as its input.
class TKvnTabelaPliku : public TKvnClientDataSet {
    Q_OBJECT

public:
    explicit TKvnTabelaPliku(QObject* parent = nullptr);
    ~TKvnTabelaPliku() override;

    // Closes what was open and opens the file's table, taking the file over.
    void Otworz(std::unique_ptr<KvnTableFile> file);
    // Opens the file's table again (another sheet chosen in it).
    void OtworzPonownie();
    // Closes the table and lets go of the file.
    void Zamknij();
    KvnTableFile* Plik() const { return m_file.get(); }

protected:
    void OpenData() override;

private:
    std::unique_ptr<KvnTableFile> m_file;
    bool m_opening = false;
};
