#include "ui/viewers/media/KvnQtMediaView.h"

// The entry point of the media part (libkvn_media.so), which KvnMediaView::Create opens at the
// first film shown.
extern "C" Q_DECL_EXPORT KvnMediaView* KvnCreateMediaView(QWidget* parent) {
    return new KvnQtMediaView(parent);
}
