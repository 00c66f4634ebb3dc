#!/usr/bin/python3
"""A slow share for end-to-end tests: a FUSE file system that shows a folder
as it is, read-only, but answers every operation below its root after a
delay, as a file server across a slow or failing network does. A folder
named "refused" refuses to be listed (EACCES), as a folder without read
access does for a user who is not root.

    slow_share_fs.py BACKING MOUNTPOINT [DELAY_SECONDS]

Runs in the foreground until unmounted (fusermount3 -u MOUNTPOINT) or ended.
The kernel's caches are turned off so that every look-up reaches it.
"""
import errno
import os
import sys
import time

try:
    import fusepy as fuse  # Debian's python3-fusepy
except ImportError:
    import fuse


class SlowShare(fuse.Operations):
    def __init__(self, backing, delay):
        self.backing = backing
        self.delay = delay

    def _path(self, path):
        # Everything below the share's root is slow. The root itself answers
        # at once: Wine looks at every drive's root whenever a process starts,
        # so a delay there would fall at random into any program's start,
        # whatever it opens, and not tell anything about the program.
        if path != '/':
            time.sleep(self.delay)
        return os.path.join(self.backing, path.lstrip('/'))

    def getattr(self, path, fh=None):
        try:
            st = os.lstat(self._path(path))
        except OSError as error:
            raise fuse.FuseOSError(error.errno)
        return {key: getattr(st, key) for key in (
            'st_mode', 'st_nlink', 'st_size', 'st_uid', 'st_gid', 'st_atime', 'st_mtime', 'st_ctime')}

    def opendir(self, path):
        if os.path.basename(path) == 'refused':
            raise fuse.FuseOSError(errno.EACCES)
        return 0

    def readdir(self, path, fh):
        if os.path.basename(path) == 'refused':
            raise fuse.FuseOSError(errno.EACCES)
        return ['.', '..'] + os.listdir(self._path(path))

    def access(self, path, mode):
        if not os.access(self._path(path), mode):
            raise fuse.FuseOSError(errno.EACCES)

    def statfs(self, path):
        st = os.statvfs(self._path(path))
        return {key: getattr(st, key) for key in (
            'f_bavail', 'f_bfree', 'f_blocks', 'f_bsize', 'f_favail', 'f_ffree', 'f_files', 'f_flag',
            'f_frsize', 'f_namemax')}

    def open(self, path, flags):
        if flags & (os.O_WRONLY | os.O_RDWR):
            raise fuse.FuseOSError(errno.EROFS)
        return os.open(self._path(path), flags)

    def read(self, path, size, offset, fh):
        time.sleep(self.delay)
        os.lseek(fh, offset, os.SEEK_SET)
        return os.read(fh, size)

    def release(self, path, fh):
        return os.close(fh)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    backing, mountpoint = sys.argv[1], sys.argv[2]
    delay = float(sys.argv[3]) if len(sys.argv) == 4 else 0.5
    fuse.FUSE(SlowShare(os.path.abspath(backing), delay), mountpoint, foreground=True, nothreads=False,
              ro=True, allow_other=False, attr_timeout=0, entry_timeout=0, negative_timeout=0)


if __name__ == '__main__':
    main()
