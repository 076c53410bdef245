/*
 * Turns failures into Russian texts for the person. Error numbers are looked up in a fixed table,
 * and error codes of the generic or system category go through the same table. Filesystem errors
 * add their paths on lines below the reason. A number the table lacks gets a general text that
 * ends with the number.
 */
#include "platform/system_error_text.h"

#include <cerrno>
#include <utility>

namespace velmora {
namespace {

// Searched linearly in this order, so if two names share one value on a platform, the text of the
// earlier entry wins.
constexpr std::pair<int, const char*> kReasons[] = {
    {0, "Успешно"},
    {EPERM, "Операция не позволена"},
    {ENOENT, "Нет такого файла или каталога"},
    {EIO, "Ошибка ввода-вывода"},
    {ENXIO, "Нет такого устройства или адреса"},
    {EBADF, "Неверный дескриптор файла"},
    {EAGAIN, "Ресурс временно недоступен"},
    {ENOMEM, "Недостаточно памяти"},
    {EACCES, "Отказано в доступе"},
    {EBUSY, "Устройство или ресурс занято"},
    {EEXIST, "Файл уже существует"},
    {EXDEV, "Файл нельзя перенести на другое устройство"},
    {ENODEV, "Нет такого устройства"},
    {ENOTDIR, "Это не каталог"},
    {EISDIR, "Это каталог"},
    {EINVAL, "Недопустимый аргумент"},
    {ENFILE, "Слишком много открытых файлов в системе"},
    {EMFILE, "Слишком много открытых файлов"},
    {ETXTBSY, "Файл занят"},
    {EFBIG, "Файл слишком велик"},
    {ENOSPC, "На устройстве не осталось свободного места"},
    {ESPIPE, "Недопустимое смещение в файле"},
    {EROFS, "Файловая система доступна только для чтения"},
    {EMLINK, "Слишком много ссылок"},
    {ENAMETOOLONG, "Слишком длинное имя файла"},
    {ENOLCK, "Нет свободных блокировок"},
    {ENOTEMPTY, "Каталог не пуст"},
    {ELOOP, "Слишком много уровней символьных ссылок"},
    {EOVERFLOW, "Значение слишком велико для этого типа данных"},
    {EOPNOTSUPP, "Операция не поддерживается"},
    {ETIMEDOUT, "Время ожидания истекло"},
    {ESTALE, "Устаревший дескриптор файла"},
    {EDQUOT, "Превышена дисковая квота"},
};

}  // namespace

std::string systemErrorText(int error) {
    for (const auto& [number, text] : kReasons)
        if (number == error) return text;
    // An unlisted number such as 9999 gives this prefix followed by "9999".
    return "Системная ошибка " + std::to_string(error);
}

std::string systemErrorText(const std::error_code& code) {
    // Codes of any other category have values this table does not describe, so those codes keep
    // their own message.
    if (code.category() == std::generic_category() || code.category() == std::system_category())
        return systemErrorText(code.value());
    return code.message();
}

std::string fileSystemErrorText(const std::filesystem::filesystem_error& error) {
    std::string text = "Ошибка файловой системы: " + systemErrorText(error.code());
    // Each non-empty path adds its own line below the reason; an error with no paths adds nothing.
    for (const std::filesystem::path* path : {&error.path1(), &error.path2()})
        if (!path->empty()) text += "\n" + path->string();
    return text;
}

}  // namespace velmora
