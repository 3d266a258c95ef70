#include "platform/firebird/FbStatus.h"

#include "platform/firebird/FbClient.h"

FbStatus::FbStatus() : m_status(FbClient::Master()->getStatus()), m_wrapper(m_status.get()) {}
