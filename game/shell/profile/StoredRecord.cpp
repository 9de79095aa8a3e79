/*
 * Wraps a record in shared data and makes its text under call_once, so concurrent callers wait for
 * one finished string.
 */
#include "game/shell/profile/StoredRecord.h"

namespace game {

StoredRecord::StoredRecord(nlohmann::json record) : data_(std::make_shared<Data>())
{
    data_->record = std::move(record);
}

const std::string& StoredRecord::text() const
{
    std::call_once(data_->made, [this] {
        data_->text = data_->record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    });
    return data_->text;
}

} // namespace game
