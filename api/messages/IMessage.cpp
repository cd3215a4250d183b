#include "messages/IMessage.h"

namespace quantelo {

IMessage::~IMessage() = default;

} // namespace quantelo
