"""What both test servers do so that they never outlive the test that started them."""

import ctypes
import os
import signal
import sys


def die_with_parent():
    """A test that crashes must not leave its server behind."""
    try:
        ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass
    if os.getppid() == 1:
        sys.exit(1)
