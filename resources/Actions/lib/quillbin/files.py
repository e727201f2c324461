"""Moving and copying files and folders into a folder without ever overwriting anything: a name that
is taken becomes "name 2.ext", "name 3.ext" and so on. The free name is claimed by creating it
exclusively, so nothing that appears meanwhile can be replaced; the item then takes its place.
Same as files.rb."""

import errno
import itertools
import os
import shutil
import stat


class InvalidNameError(ValueError):
    pass


def valid_name(name):
    return bool(name) and name not in (".", "..") and "/" not in name and "\0" not in name


def transfer(source, folder, move, name=None):
    if name is None:
        name = os.path.basename(source)
    if not valid_name(name):
        raise InvalidNameError('"%s" cannot be used as a file name' % name)
    if not os.path.isdir(folder):
        raise FileNotFoundError(errno.ENOENT, "No such folder", folder)
    mode = os.lstat(source).st_mode
    if move and _same_place(source, folder, name):
        return source
    directory = stat.S_ISDIR(mode)
    if directory:
        _refuse_into_itself(source, folder)
    destination = _claim(folder, name, directory)
    if _place(source, destination, move) == "copied" and move:
        _remove_original(source, destination)
    return destination


def _same_place(source, folder, name):
    return os.path.basename(source) == name and os.path.realpath(os.path.dirname(source)) == os.path.realpath(folder)


def _refuse_into_itself(source, folder):
    inner = os.path.realpath(folder)
    outer = os.path.realpath(source)
    if inner == outer or inner.startswith(outer + "/"):
        raise ValueError("%s cannot be put into itself" % os.path.basename(source))


def _split_extension(name, directory):
    stem, extension = os.path.splitext(name)
    if directory or not stem:
        return name, ""
    return stem, extension


def _claim(folder, name, directory):
    stem, extension = _split_extension(name, directory)
    for number in itertools.count(1):
        candidate = os.path.join(folder, name if number == 1 else "%s %d%s" % (stem, number, extension))
        try:
            if directory:
                os.mkdir(candidate, 0o700)
            else:
                os.close(os.open(candidate, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600))
            return candidate
        except FileExistsError:
            continue


def _place(source, destination, move):
    """A rename replaces the claimed empty file or folder in one step; another file system needs a
    copy. Whatever fails, the claimed name is given back and the source is untouched."""
    try:
        if move:
            try:
                os.rename(source, destination)
                return "renamed"
            except OSError as error:
                if error.errno != errno.EXDEV:
                    raise
        _copy_into(source, destination)
        return "copied"
    except BaseException:
        _remove_tree(destination)
        raise


def _copy_into(source, destination):
    """The claimed file is written into, never unlinked first, so nothing can slip in under its name;
    only a link or a special file needs the claim removed before it is made again."""
    mode = os.lstat(source).st_mode
    if stat.S_ISREG(mode):
        shutil.copy2(source, destination)
    elif stat.S_ISDIR(mode):
        shutil.copytree(source, destination, symlinks=True, dirs_exist_ok=True)
    else:
        os.unlink(destination)
        shutil.copy2(source, destination, follow_symlinks=False)


def _remove_original(source, destination):
    """The original goes only once its copy is complete; a copy is never removed for its sake."""
    try:
        if stat.S_ISDIR(os.lstat(source).st_mode):
            shutil.rmtree(source)
        else:
            os.unlink(source)
    except OSError as error:
        raise OSError(
            "%s was copied to %s but the original could not be removed: %s"
            % (os.path.basename(source), destination, error)
        ) from None


def _remove_tree(path):
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path, ignore_errors=True)
    elif os.path.lexists(path):
        os.unlink(path)
